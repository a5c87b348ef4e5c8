import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { Markdown } from './Markdown';

afterEach(cleanup);

describe('Markdown answers', () => {
  it('draws the usual formatting', () => {
    const { container } = render(<Markdown text={'# Plan\n\n**Bold** and `code`\n\n- one\n- two\n\n```\nx = 1\n```'} />);
    expect(container.querySelector('h3')?.textContent).toBe('Plan');
    expect(container.querySelector('strong')?.textContent).toBe('Bold');
    expect(container.querySelector('code')?.textContent).toBe('code');
    expect([...container.querySelectorAll('li')].map((li) => li.textContent)).toEqual(['one', 'two']);
    expect(container.querySelector('pre code')?.textContent).toBe('x = 1');
  });

  it('never turns an answer into markup or a script address', () => {
    const { container } = render(
      <Markdown
        text={
          '<img src=x onerror="alert(1)"> [click](javascript:alert(1)) [site](https://example.com)\n\n<script>alert(2)</script>'
        }
      />,
    );
    expect(container.querySelector('img, script')).toBeNull();
    const links = [...container.querySelectorAll('a')];
    expect(links.map((a) => a.getAttribute('href'))).toEqual(['https://example.com']);
    expect(links[0].getAttribute('rel')).toContain('noopener');
    expect(container.textContent).toContain('<script>alert(2)</script>');
    expect(container.textContent).toContain('click');
  });
});
