import { acceptsFile } from '@/hooks/files/drop-accept';

/** What may be dropped onto a chat or another file drop target. */
export interface DropRules {
  /** The chat the files would go into; assistant conversations take none. */
  chatType?: string;
  maxFiles?: number;
  /** In bytes. */
  maxSize?: number;
  /** A comma-separated list of ".ext" endings and media types ("image/*"). */
  accept?: string;
}

export type DropFailureKind = 'ai_chat_no_files' | 'too_many_files' | 'file_too_large' | 'file_invalid_type';

export interface DropFailure {
  kind: DropFailureKind;
  /** The file it is about, for the per-file failures. */
  fileName?: string;
}

/** Every reason a drop is refused; an empty list lets it through whole. */
export function dropFailures(
  files: ReadonlyArray<{ name: string; type: string; size: number }>,
  rules: DropRules,
): DropFailure[] {
  if (rules.chatType === 'ai') return [{ kind: 'ai_chat_no_files' }];
  const failures: DropFailure[] = [];
  if (rules.maxFiles !== undefined && files.length > rules.maxFiles) failures.push({ kind: 'too_many_files' });
  for (const file of files) {
    if (rules.maxSize !== undefined && file.size > rules.maxSize) failures.push({ kind: 'file_too_large', fileName: file.name });
    if (rules.accept && !acceptsFile(file, rules.accept)) failures.push({ kind: 'file_invalid_type', fileName: file.name });
  }
  return failures;
}
