const noop = (): void => undefined;

/** Outside development, plain logging goes quiet; warnings and errors still reach the console. */
export function silenceConsole(development: boolean, target: Console = console): void {
  if (development) return;
  target.log = noop;
  target.info = noop;
  target.debug = noop;
}
