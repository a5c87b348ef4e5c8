import type { Page } from 'playwright-core';

/** Self time per function of a CPU profile, longest first, as printable lines. */
export function selfTimes(profile: unknown, top?: number): string[];
/** Starts profiling when BENCH_PROFILE is set; the returned stop writes and summarises it. */
export function profileWhile(page: Page): Promise<() => Promise<void>>;
