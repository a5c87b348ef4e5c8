// Which dropped files a drop zone takes: its `accept` list and whether it takes several.

function matchesEntry(file: { name: string; type: string }, entry: string): boolean {
  if (entry.startsWith('.')) return file.name.toLowerCase().endsWith(entry.toLowerCase());
  const pattern = new RegExp(
    `^${entry
      .split('*')
      .map((part) => part.replace(/[.+?^${}()|[\]\\/]/g, '\\$&'))
      .join('.*')}$`,
    'i',
  );
  return pattern.test(file.type);
}

/** Whether a file matches a comma-separated `accept` list (".pdf", "image/*", …); no list takes all. */
export function acceptsFile(file: { name: string; type: string }, accept?: string): boolean {
  const entries = (accept ?? '')
    .split(',')
    .map((entry) => entry.trim())
    .filter(Boolean);
  return entries.length === 0 || entries.some((entry) => matchesEntry(file, entry));
}

/** Whether a drop is refused as a whole: too many files for a single drop, or one of a wrong type. */
export function refusesDrop(
  files: ReadonlyArray<{ name: string; type: string }>,
  options: { accept?: string; multiple?: boolean },
): boolean {
  if (options.multiple === false && files.length > 1) return true;
  return files.some((file) => !acceptsFile(file, options.accept));
}
