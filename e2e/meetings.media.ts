import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { colleagues, gql, sharedServiceAndBrowser } from './support';

// A meeting room with live media: two colleagues see and hear each other through the service's
// own Janus, a guest waits and is let in, a seat-less intruder is turned away by Janus itself,
// and the last one to leave ends the call. Runs inside scripts/in-loopback-netns.sh.

const suite = sharedServiceAndBrowser({
  args: ['--janus-ice-interface', 'v0', '--janus-rtp-ports', '20000-20200'],
  browserArgs: [
    '--use-fake-device-for-media-stream',
    '--use-fake-ui-for-media-stream',
    '--autoplay-policy=no-user-gesture-required',
  ],
});

/** Frames decoded so far by each remote video on the page, counted by the video itself. */
async function countRemoteFrames(page: Page): Promise<void> {
  await page.evaluate(() => {
    const seen = new WeakSet<HTMLVideoElement>();
    const w = window as unknown as { remoteFrames: Record<string, number> };
    w.remoteFrames = {};
    const hook = () => {
      document.querySelectorAll<HTMLVideoElement>('.bl-meeting-tile:not([data-local]) video').forEach((video) => {
        if (seen.has(video)) return;
        seen.add(video);
        const id = video.closest<HTMLElement>('[data-attendee]')?.dataset.attendee ?? '?';
        const tick = () => {
          w.remoteFrames[id] = (w.remoteFrames[id] ?? 0) + 1;
          video.requestVideoFrameCallback(tick);
        };
        video.requestVideoFrameCallback(tick);
      });
    };
    setInterval(hook, 200);
  });
}

const remoteFrames = (page: Page) =>
  page.evaluate(() =>
    Object.values((window as unknown as { remoteFrames?: Record<string, number> }).remoteFrames ?? {}).reduce((a, b) => a + b, 0),
  );

const remoteLevel = (page: Page) =>
  page.evaluate(() =>
    Math.max(
      0,
      ...[...document.querySelectorAll<HTMLElement>('.bl-meeting-tile:not([data-local]) .bl-voice-meter')].map((m) =>
        Number(m.dataset.level),
      ),
    ),
  );

async function joinFromLobby(page: Page, room: string) {
  await page.goto(`${suite.server.url}/meetingroom/${room}`);
  await page.getByRole('button', { name: 'Join meeting' }).click();
  await page.locator('[data-screen="live-room"]').waitFor({ timeout: 30_000 });
}

describe('a meeting room call', () => {
  it('carries two colleagues’ video and voice, lets a guest in, keeps intruders out and ends with the last leave', async () => {
    const { first: ada, second: bob } = await colleagues(suite.server, suite.chrome, ['Ada', 'Bob']);
    const { setProject } = await gql<{ setProject: { id: string } }>(ada, 'mutation { setProject(name: "Launch") { id } }');
    const room = 'cmeeting00000000000000000a';
    await gql(ada, 'mutation ($id: ID!, $p: ID!) { initiateMeetingroom(id: $id, project: $p) { id } }', {
      id: room,
      p: setProject.id,
    });

    await joinFromLobby(ada, room);
    await joinFromLobby(bob, room);
    await countRemoteFrames(ada);
    await countRemoteFrames(bob);
    await expect.poll(() => remoteFrames(ada), { timeout: 30_000 }).toBeGreaterThan(30);
    await expect.poll(() => remoteFrames(bob), { timeout: 30_000 }).toBeGreaterThan(30);
    // The fake microphone beeps: each hears the other.
    await expect.poll(() => remoteLevel(ada), { timeout: 20_000 }).toBeGreaterThan(0.02);
    await expect.poll(() => remoteLevel(bob), { timeout: 20_000 }).toBeGreaterThan(0.02);

    // Someone without a seat token asks Janus directly: no room opens to them.
    const { getVideocalls } = await gql<{
      getVideocalls: Array<{
        id: string;
        meetingroom: { id: string } | null;
        meeting: { meetingId: string; mediaPlacement: { signalingUrl: string } };
      }>;
    }>(ada, '{ getVideocalls { id meetingroom { id } meeting { meetingId mediaPlacement { signalingUrl } } } }');
    const call = getVideocalls.find((c) => c.meetingroom?.id === room)!;
    const refused = await bob.evaluate(
      ({ url, meetingId }) =>
        new Promise<string>((resolve) => {
          const socket = new WebSocket(url, 'janus-protocol');
          socket.onopen = () => socket.send(JSON.stringify({ janus: 'create', transaction: 'x' }));
          socket.onmessage = (m) => {
            const answer = JSON.parse(String(m.data)) as { janus: string; error?: { reason: string } };
            resolve(`${answer.janus}:${answer.error?.reason ?? ''}:${meetingId}`);
            socket.close();
          };
          socket.onerror = () => resolve('socket error');
        }),
      { url: call.meeting.mediaPlacement.signalingUrl, meetingId: call.meeting.meetingId },
    );
    expect(refused).toMatch(/^error:/);

    // A guest asks, waits, is let in by Bob and sees the room.
    const guest = await suite.chrome.newPage();
    await guest.goto(`${suite.server.url}/meetingroom/${room}`);
    await guest.getByPlaceholder('e.g. Alex Chen').fill('Grace');
    await guest.getByRole('button', { name: 'Request access' }).click();
    await guest.getByText('Access requested').waitFor();
    await guest.reload();
    await guest.getByText('Access requested').waitFor();
    const card = bob.locator('.bl-meeting-request', { hasText: 'Grace' });
    await card.waitFor({ timeout: 20_000 });
    await card.getByRole('button', { name: 'Accept' }).click();
    await guest.locator('[data-screen="live-room"]').waitFor({ timeout: 30_000 });
    await expect.poll(() => guest.locator('.bl-meeting-tile').count(), { timeout: 20_000 }).toBe(3);
    await guest.getByRole('button', { name: 'Leave call' }).click();
    await expect.poll(() => ada.locator('.bl-meeting-tile').count(), { timeout: 20_000 }).toBe(2);

    // Leaving ends each seat; the last leave ends the call for good.
    await ada.getByRole('button', { name: 'Leave call' }).click();
    await expect.poll(() => bob.locator('.bl-meeting-tile').count(), { timeout: 20_000 }).toBe(1);
    await bob.getByRole('button', { name: 'Leave call' }).click();
    await expect
      .poll(async () => (await gql<{ getVideocalls: unknown[] }>(ada, '{ getVideocalls { id } }')).getVideocalls.length, {
        timeout: 10_000,
      })
      .toBe(0);
  });
});
