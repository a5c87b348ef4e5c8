import { describe, expect, it, vi } from 'vitest';
import { isProtectedFileAddress, signPublicImages } from './public-images';

const CDN = 'http://127.0.0.1:8080/files/';
const stored = `${CDN}t/docs/s/d/one`;
const image = (id: string, url: string, children: unknown[] = []) => ({ id, type: 'image', props: { url }, children });
const isProtected = (url: string) => isProtectedFileAddress(url, CDN);

describe('pictures of a shared document', () => {
  it('signs every protected picture, nested ones too, and leaves the rest alone', async () => {
    const blocks = [
      image('a', stored),
      { id: 'p', type: 'paragraph', props: {}, content: [], children: [image('b', `${CDN}t/docs/s/d/two`)] },
      image('c', 'https://pictures.example/cat.png'),
      { id: 'f', type: 'file', props: { url: stored }, children: [] },
    ];
    const sign = vi.fn(async (url: string) => `${url}?sig=1`);
    const out = JSON.parse((await signPublicImages(JSON.stringify(blocks), isProtected, sign)) ?? '');
    expect(out[0].props.url).toBe(`${stored}?sig=1`);
    expect(out[1].children[0].props.url).toBe(`${CDN}t/docs/s/d/two?sig=1`);
    expect(out[2].props.url).toBe('https://pictures.example/cat.png');
    expect(out[3].props.url).toBe(stored);
    expect(sign).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['a refused signature', () => Promise.reject(new Error('File not found'))],
    ['an empty answer', () => Promise.resolve(null)],
  ])('keeps the address after %s', async (_case, sign) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const out = JSON.parse((await signPublicImages(JSON.stringify([image('a', stored)]), isProtected, sign)) ?? '');
    expect(out[0].props.url).toBe(stored);
  });

  it.each([['not json'], ['{"type":"image"}'], [''], [null]])('passes %j on unchanged', async (description) => {
    const sign = vi.fn();
    expect(await signPublicImages(description, isProtected, sign)).toBe(description);
    expect(sign).not.toHaveBeenCalled();
  });
});
