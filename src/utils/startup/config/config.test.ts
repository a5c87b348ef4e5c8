import { describe, expect, it } from 'vitest';
import { resolveConfig } from './index';

const page = (origin: string) => {
  const url = new URL(origin);
  return { protocol: url.protocol, host: url.host, origin: url.origin };
};

describe('resolveConfig', () => {
  it.each([
    ['http://127.0.0.1:3000', 'http://127.0.0.1:3000/', 'ws://127.0.0.1:3000/graphql', 'ws://127.0.0.1:3000/'],
    ['https://team.example.org', 'https://team.example.org/', 'wss://team.example.org/graphql', 'wss://team.example.org/'],
  ])('defaults every address to the page origin %s', (origin, http, ws, collab) => {
    const cfg = resolveConfig({}, page(origin));
    expect([cfg.httpServer, cfg.wsServer, cfg.wsCollaborationServer]).toEqual([http, ws, collab]);
  });

  it('takes given settings, adding the trailing slash where the address is a base', () => {
    const cfg = resolveConfig(
      { APP_HTTP_SERVER: 'https://api.example.org', APP_WS_SERVER: 'wss://ws.example.org/graphql', APP_WS_COLLABORATION_SERVER: 'wss://c.example.org', MODE: 'development' },
      page('http://localhost:5173'),
    );
    expect(cfg.httpServer).toBe('https://api.example.org/');
    expect(cfg.wsServer).toBe('wss://ws.example.org/graphql');
    expect(cfg.wsCollaborationServer).toBe('wss://c.example.org/');
    expect(cfg.mode).toBe('development');
  });
});
