// Video call benchmark: one member and BENCH_PARTICIPANTS - 1 admitted guests in one meeting
// room, each a page of Chromium with a fake camera and microphone. Prints the time from joining
// to the first remote video frame on each page, then the CPU share and memory of Janus and of
// the service over BENCH_SECONDS with everyone in. Run inside scripts/in-loopback-netns.sh.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { cpuSeconds, percentile, rssMiB, sleep, startBenchService } from '../support/service.mjs';

const PARTICIPANTS = Number(process.env.BENCH_PARTICIPANTS ?? 2);
const SECONDS = Number(process.env.BENCH_SECONDS ?? 20);
const ROOM = 'cbenchroom000000000000000a';

process.env.BRISKLANE_JANUS_ICE_INTERFACE ??= 'v0';
process.env.BRISKLANE_JANUS_RTP_PORTS ??= '20000-20400';

const service = await startBenchService('meetings');
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: [
    '--headless',
    '--no-sandbox',
    '--disable-gpu',
    '--use-fake-device-for-media-stream',
    '--use-fake-ui-for-media-stream',
    '--autoplay-policy=no-user-gesture-required',
  ],
});
const base = `http://127.0.0.1:${service.port}`;

/** Resolves with ms from `since` to the first frame of a remote video on the page. */
// Each page waits this long for a step: with six cameras, Chromium alone saturates two cores.
const STEP_TIMEOUT_MS = Number(process.env.BENCH_STEP_TIMEOUT_MS ?? 180_000);

function firstRemoteFrame(page, since) {
  return page
    .waitForFunction(
      () =>
        [...document.querySelectorAll('.bl-meeting-tile:not([data-local]) video')].some(
          (v) => v.getVideoPlaybackQuality && v.getVideoPlaybackQuality().totalVideoFrames > 0,
        ),
      null,
      { timeout: STEP_TIMEOUT_MS, polling: 50 },
    )
    .then(() => Date.now() - since);
}

try {
  await service.gql('mutation ($id: ID!, $p: ID!) { initiateMeetingroom(id: $id, project: $p) { id } }', {
    id: ROOM,
    p: service.space,
  });
  const member = await browser.newContext();
  await member.addCookies([
    { name: 'ws-access-token', value: service.token, url: base },
    { name: 'user', value: service.user, url: base },
  ]);
  const pages = [];
  const host = await member.newPage();
  host.setDefaultTimeout(STEP_TIMEOUT_MS);
  await host.goto(`${base}/meetingroom/${ROOM}`);
  const hostJoined = Date.now();
  await host.getByRole('button', { name: 'Join meeting' }).click();
  pages.push({ page: host, since: hostJoined });
  for (let i = 1; i < PARTICIPANTS; i++) {
    const page = await (await browser.newContext()).newPage();
    page.setDefaultTimeout(STEP_TIMEOUT_MS);
    await page.goto(`${base}/meetingroom/${ROOM}`);
    await page.getByPlaceholder('e.g. Alex Chen').fill(`Guest ${i}`);
    await page.getByRole('button', { name: 'Request access' }).click();
    await page.getByText('Access requested').waitFor();
    const { getInvited } = await service.gql('query ($r: ID!) { getInvited(meetingroom: $r) { id state } }', { r: ROOM });
    for (const request of getInvited.filter((r) => r.state === 'pending'))
      await service.gql('mutation ($id: ID!) { ediInvited(id: $id, state: "accepted") { id } }', { id: request.id });
    pages.push({ page, since: Date.now() });
  }
  const firsts = (await Promise.all(pages.map(({ page, since }) => firstRemoteFrame(page, since)))).sort((a, b) => a - b);
  console.log(`participants: ${PARTICIPANTS}`);
  console.log(`join to first remote frame: p50 ${percentile(firsts, 50)} ms, max ${firsts[firsts.length - 1]} ms`);

  const janusPid = Number(
    execFileSync('pgrep', ['-P', String(service.pid), 'janus'])
      .toString()
      .trim()
      .split('\n')[0],
  );
  const before = { janus: cpuSeconds(janusPid), service: cpuSeconds(service.pid) };
  await sleep(SECONDS * 1000);
  const share = (pid, start) => (((cpuSeconds(pid) - start) / SECONDS) * 100).toFixed(1);
  console.log(`janus: ${share(janusPid, before.janus)} % of a core, ${rssMiB(janusPid).toFixed(0)} MiB`);
  console.log(`service: ${share(service.pid, before.service)} % of a core, ${rssMiB(service.pid).toFixed(0)} MiB`);
  console.log('reference (Janus 1.1.2 measured alone on this machine): 2 people ~6 % and 26 MB, 6 people 8-10 % and 44 MB');
} finally {
  await browser.close();
  await service.stop();
}
