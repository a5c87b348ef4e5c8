import { describe, expect, it } from 'vitest';
import { dropFailures, type DropRules } from './drop-failures';

const file = (name: string, type: string, size = 10) => ({ name, type, size });
const photo = file('Photo.JPG', 'image/jpeg', 2_000);
const report = file('report.pdf', 'application/pdf', 500);

describe('dropFailures', () => {
  it.each<[string, ReturnType<typeof file>[], DropRules, string[]]>([
    ['anything onto a chat without rules', [photo, report], { chatType: 'space' }, []],
    ['nothing onto an assistant chat, whatever the rules', [report], { chatType: 'ai', accept: '.pdf' }, ['ai_chat_no_files']],
    ['more files than allowed', [photo, report], { maxFiles: 1 }, ['too_many_files']],
    ['exactly as many as allowed', [photo, report], { maxFiles: 2 }, []],
    [
      'each file over the size limit',
      [photo, report],
      { maxSize: 400 },
      ['file_too_large:Photo.JPG', 'file_too_large:report.pdf'],
    ],
    ['a file at the limit', [report], { maxSize: 500 }, []],
    ['endings match regardless of case', [photo], { accept: '.jpg, .png' }, []],
    ['media types with a star', [photo, report], { accept: 'image/*' }, ['file_invalid_type:report.pdf']],
    ['a star alone takes all', [photo, report], { accept: '*' }, []],
    [
      'every failure is reported',
      [photo, report],
      { maxFiles: 1, maxSize: 1_000, accept: '.pdf' },
      ['too_many_files', 'file_too_large:Photo.JPG', 'file_invalid_type:Photo.JPG'],
    ],
  ])('%s', (_, files, rules, expected) => {
    const failures = dropFailures(files, rules).map((f) => (f.fileName ? `${f.kind}:${f.fileName}` : f.kind));
    expect(failures).toEqual(expected);
  });
});
