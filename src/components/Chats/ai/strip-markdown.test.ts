import { describe, expect, it } from 'vitest';
import { stripMarkdown } from './strip-markdown';

describe('an answer as plain text', () => {
  it.each([
    ['pictures go', 'See ![chart](https://x.test/c.png) here', 'See  here'],
    ['links keep their text', 'Read [the guide](https://x.test/g) first', 'Read the guide first'],
    ['bold and italic marks go', '**bold**, __strong__, *soft* and _light_', 'bold, strong, soft and light'],
    ['underscores inside words stay', 'call my_helper_function now', 'call my_helper_function now'],
    ['fenced code keeps its content', '```ts\nconst a = 1;\n```', 'const a = 1;\n'],
    ['inline code keeps its content', 'Run `make test`', 'Run make test'],
    [
      'headings, bullets, numbers and quotes lose their marks',
      '## Plan\n- one\n  + two\n* three\n1. first\n> said',
      'Plan\none\ntwo\nthree\nfirst\nsaid',
    ],
    ['plain text is left as it is', 'Nothing to do: 3 * 4 = 12', 'Nothing to do: 3 * 4 = 12'],
  ])('%s', (_, markdown, text) => {
    expect(stripMarkdown(markdown)).toBe(text);
  });
});
