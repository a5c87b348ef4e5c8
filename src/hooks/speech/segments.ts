/**
 * The segments of a stopped recording: those already final, then the interim remainder, then
 * the service's final text unless it is already there. `added` lists what this step adds, in
 * order, for the segment callback.
 *
 * The service's final text is the finished form of the utterance the interim text was a guess
 * at, so when the service gives one the interim guess is not written as well: writing both
 * would leave the last words twice, once half-recognised.
 */
export function finishSegments(
  segments: readonly string[],
  interim: string,
  serverFinal: string,
): { segments: string[]; added: string[] } {
  const list = segments.map((s) => s.trim()).filter((s) => s !== '');
  const added: string[] = [];
  const final = serverFinal.trim();
  const guess = interim.trim();
  const last = final && !list.includes(final) ? final : guess;
  if (last) {
    list.push(last);
    added.push(last);
  }
  return { segments: list, added };
}
