// The client's whole GraphQL operation catalog, one module per area.
export * from './fragments';
export * from './accounts';
export * from './users';
export * from './spaces';
export * from './tasks';
export * from './chats';
export * from './docs';
export * from './files';
export * from './meetings';
export * from './events';
export * from './notifications';
export * from './ai';
export * from './integrations';
