import { describe, expect, it } from 'vitest';
import { modalFromQuery } from './modal-params';

describe('query parameters of the modal host', () => {
  it.each([
    ['?t=task1', null, { kind: 'task', taskId: 'task1' }],
    ['?t=task1&f=file1', null, { kind: 'task', taskId: 'task1' }],
    ['?f=file1&t=task1', 'project', { kind: 'task', taskId: 'task1' }],
    ['?t=task1', 'task', null],
    ['?t=task1&f=file1', 'task', null],
    ['?f=file1', null, { kind: 'gallery', fileId: 'file1' }],
    ['?f=file1', 'task', { kind: 'gallery', fileId: 'file1' }],
    ['?t=', null, null],
    ['?f=', null, null],
    ['?x=1', null, null],
    ['', null, null],
  ] as const)('%s with %s open asks for %o', (search, open, wanted) => {
    expect(modalFromQuery(search, open)).toEqual(wanted);
  });
});
