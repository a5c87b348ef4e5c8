import { writeFile } from 'node:fs/promises';

// An opt-in CPU profile of a page while a benchmark measures it: BENCH_PROFILE=<file> writes the
// profile (open it in Chromium's DevTools) and prints the functions that took the most time.

const place = (node) => {
  const { functionName, url, lineNumber, columnNumber } = node.callFrame;
  const file = url.split('/').pop() || '(native)';
  return `${functionName || '(anonymous)'} ${file}:${lineNumber + 1}:${columnNumber + 1}`;
};

/** Self time per function, longest first. */
export function selfTimes(profile, top = 25) {
  const byNode = new Map(profile.nodes.map((node) => [node.id, node]));
  const totals = new Map();
  const samples = profile.samples ?? [];
  const deltas = profile.timeDeltas ?? [];
  samples.forEach((id, i) => {
    const node = byNode.get(id);
    if (!node) return;
    const key = place(node);
    totals.set(key, (totals.get(key) ?? 0) + (deltas[i] ?? 0) / 1000);
  });
  return [...totals.entries()]
    .sort((a, b) => b[1] - a[1])
    .slice(0, top)
    .map(([key, ms]) => `${ms.toFixed(0).padStart(7)} ms  ${key}`);
}

/** Starts profiling when BENCH_PROFILE is set; the returned stop writes and summarises it. */
export async function profileWhile(page) {
  const target = process.env.BENCH_PROFILE;
  if (!target) return async () => {};
  const session = await page.context().newCDPSession(page);
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 500 });
  await session.send('Profiler.start');
  return async () => {
    const { profile } = await session.send('Profiler.stop');
    await writeFile(target, JSON.stringify(profile));
    console.log(`profile written to ${target}; most self time:\n${selfTimes(profile).join('\n')}`);
  };
}
