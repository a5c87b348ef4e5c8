// Names the client makes for files: copies, archives and the entries inside an archive.

/**
 * "report.final.pdf" → "report.final copy.pdf". A dot that opens the name (".env") is not an
 * extension, and a name without one gets the suffix at its end.
 */
export function duplicateName(name: string): string {
  const dot = name.lastIndexOf('.');
  if (dot <= 0) return `${name} copy`;
  return `${name.slice(0, dot)} copy${name.slice(dot)}`;
}

const pad = (value: number) => String(value).padStart(2, '0');

/** `files-<YYYY-MM-DD>.zip`, on the UTC calendar so that the name does not depend on the zone. */
export function archiveName(now: Date = new Date()): string {
  return `files-${now.getUTCFullYear()}-${pad(now.getUTCMonth() + 1)}-${pad(now.getUTCDate())}.zip`;
}

// Characters that would make an entry a path, or that unpackers refuse.
// eslint-disable-next-line no-control-regex
const UNSAFE = /[\\/:*?"<>|\u0000-\u001f]/g;

function safeEntryName(name: string | null | undefined): string {
  const cleaned = (name ?? '').replace(UNSAFE, '_').trim();
  return cleaned === '' || cleaned === '.' || cleaned === '..' ? 'file' : cleaned;
}

/**
 * One entry name per file, in order: a name already taken gets " (2)", " (3)", … before its
 * extension, so that two files called "a.png" both survive unpacking, and no name can climb
 * out of the folder it is unpacked into. Compared without letter case, as many file systems do.
 */
export function archiveEntryNames(names: ReadonlyArray<string | null | undefined>): string[] {
  const taken = new Set<string>();
  return names.map((raw) => {
    const name = safeEntryName(raw);
    const dot = name.lastIndexOf('.');
    const [base, extension] = dot > 0 ? [name.slice(0, dot), name.slice(dot)] : [name, ''];
    let candidate = name;
    for (let n = 2; taken.has(candidate.toLowerCase()); n += 1) candidate = `${base} (${n})${extension}`;
    taken.add(candidate.toLowerCase());
    return candidate;
  });
}

/** "story_2024-05-02T10:00:00": the name of a recorded story. */
export function storyFileName(now: Date = new Date()): string {
  return `story_${now.toISOString().slice(0, 19)}`;
}
