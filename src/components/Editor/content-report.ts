// Encoding the whole shared document costs time in proportion to its length, and a fast typist
// or a busy room changes it many times a second. Reports are coalesced: the latest state is
// encoded once the page is idle, and at once whenever the caller may be about to read it.

export interface ContentReporter {
  /** The document changed: report it soon. */
  changed(): void;
  /** Report now if a change is pending (blur, unmount). */
  flush(): void;
}

export interface IdleScheduler {
  schedule(run: () => void): () => void;
}

/** At most this long between a change and its report, even on a page that is never idle. */
export const REPORT_WITHIN_MS = 250;

export const browserIdle: IdleScheduler = {
  schedule(run) {
    if (typeof requestIdleCallback === 'function') {
      const handle = requestIdleCallback(run, { timeout: REPORT_WITHIN_MS });
      return () => cancelIdleCallback(handle);
    }
    const handle = setTimeout(run, 50);
    return () => clearTimeout(handle);
  },
};

export function contentReporter(report: () => void, idle: IdleScheduler = browserIdle): ContentReporter {
  let cancelPending: (() => void) | undefined;
  const flush = () => {
    if (!cancelPending) return;
    cancelPending();
    cancelPending = undefined;
    report();
  };
  return {
    changed() {
      cancelPending ??= idle.schedule(flush);
    },
    flush,
  };
}
