import { afterEach, describe, expect, it, vi } from 'vitest';
import { render } from '@testing-library/react';
import { useRef } from 'react';
import { useNearViewport } from './use-near-viewport';

function Probe() {
  const ref = useRef<HTMLDivElement>(null);
  const near = useNearViewport(ref, 300);
  return <div ref={ref} data-near={String(near)} />;
}

describe('useNearViewport', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('measures the margin from the scrolling board, which clips columns past its edge', () => {
    const roots: (Element | Document | null | undefined)[] = [];
    vi.stubGlobal(
      'IntersectionObserver',
      class {
        constructor(_callback: IntersectionObserverCallback, options?: IntersectionObserverInit) {
          roots.push(options?.root);
        }
        observe() {}
        disconnect() {}
      },
    );
    const board = document.createElement('div');
    board.style.overflowX = 'auto';
    const wrapper = document.createElement('section');
    board.appendChild(wrapper);
    document.body.appendChild(board);
    render(<Probe />, { container: wrapper });
    expect(roots).toEqual([board]);

    document.body.removeChild(board);
    const plain = document.createElement('div');
    document.body.appendChild(plain);
    roots.length = 0;
    render(<Probe />, { container: plain });
    expect(roots).toEqual([null]);
    document.body.removeChild(plain);
  });
});
