import { describe, expect, it, vi } from 'vitest';
import { contentReporter, type IdleScheduler } from './content-report';

function manualIdle() {
  const pending = new Set<() => void>();
  const idle: IdleScheduler = {
    schedule(run) {
      pending.add(run);
      return () => pending.delete(run);
    },
  };
  return { idle, runIdle: () => [...pending].forEach((run) => (pending.delete(run), run())), pending };
}

describe('reports of the whole document', () => {
  it('encodes a burst of changes once, when the page is idle', () => {
    const { idle, runIdle, pending } = manualIdle();
    const report = vi.fn();
    const reporter = contentReporter(report, idle);
    for (let i = 0; i < 50; i++) reporter.changed();
    expect(report).not.toHaveBeenCalled();
    expect(pending.size).toBe(1);
    runIdle();
    expect(report).toHaveBeenCalledTimes(1);
    reporter.changed();
    runIdle();
    expect(report).toHaveBeenCalledTimes(2);
  });

  it('reports a pending change at once on flush, and only then', () => {
    const { idle, runIdle } = manualIdle();
    const report = vi.fn();
    const reporter = contentReporter(report, idle);
    reporter.flush();
    expect(report).not.toHaveBeenCalled();
    reporter.changed();
    reporter.flush();
    expect(report).toHaveBeenCalledTimes(1);
    runIdle();
    expect(report).toHaveBeenCalledTimes(1);
  });
});
