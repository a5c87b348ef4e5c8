export { DocsScreen } from './DocsScreen';
export { Doc } from './Doc';
export { DocsView } from './DocsView';
export { DocMenu } from './DocMenu';
export { DocsMenuContent } from './DocsMenuContent';
export { EmbeddedDoc } from './EmbeddedDoc';
export { SearchCover } from './SearchCover';
