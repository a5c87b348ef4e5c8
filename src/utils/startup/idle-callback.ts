/**
 * Browsers without requestIdleCallback (Safari) get a stand-in: the callback runs after
 * 1 ms with a 50 ms budget minus the time already spent waiting.
 */
export function polyfillRequestIdleCallback(target: Window = window): void {
  if (typeof target.requestIdleCallback === 'function') return;
  target.requestIdleCallback = ((callback: IdleRequestCallback) => {
    const start = Date.now();
    return target.setTimeout(() => {
      callback({
        didTimeout: false,
        timeRemaining: () => Math.max(0, 50 - (Date.now() - start)),
      });
    }, 1);
  }) as Window['requestIdleCallback'];
  target.cancelIdleCallback = ((handle: number) => target.clearTimeout(handle)) as Window['cancelIdleCallback'];
}
