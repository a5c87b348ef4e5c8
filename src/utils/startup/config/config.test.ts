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

  it.each([
    ['http://127.0.0.1:4100/', 'ws://127.0.0.1:4100/graphql', 'ws://127.0.0.1:4100/'],
    ['https://work.example.org/brisklane', 'wss://work.example.org/brisklane/graphql', 'wss://work.example.org/brisklane/'],
  ])("inside the host's embedded client, sends HTTP to the page and sockets to the service %s", (service, ws, collab) => {
    // WebKit gives the host's registered scheme an origin of its own (WHATWG's URL says "null").
    const embedded = { protocol: 'brisklane-app:', host: 'localhost', origin: 'brisklane-app://localhost' };
    const cfg = resolveConfig({}, embedded, service);
    expect([cfg.httpServer, cfg.wsServer, cfg.wsCollaborationServer]).toEqual(['brisklane-app://localhost/', ws, collab]);
  });

  it("ignores the host's service on pages the service serves itself", () => {
    const cfg = resolveConfig({}, page('http://127.0.0.1:3000'), 'http://127.0.0.1:4100/');
    expect(cfg.wsServer).toBe('ws://127.0.0.1:3000/graphql');
  });

  it('takes given settings, adding the trailing slash where the address is a base', () => {
    const cfg = resolveConfig(
      {
        APP_HTTP_SERVER: 'https://api.example.org',
        APP_WS_SERVER: 'wss://ws.example.org/graphql',
        APP_WS_COLLABORATION_SERVER: 'wss://c.example.org',
        MODE: 'development',
      },
      page('http://localhost:5173'),
    );
    expect(cfg.httpServer).toBe('https://api.example.org/');
    expect(cfg.wsServer).toBe('wss://ws.example.org/graphql');
    expect(cfg.wsCollaborationServer).toBe('wss://c.example.org/');
    expect(cfg.mode).toBe('development');
  });
});
