// A shared document's pictures live in protected storage; a signed-out reader sees them only
// through short-lived addresses that the service signs for the shared document.

interface BlockLike {
  type?: unknown;
  props?: { url?: unknown } & Record<string, unknown>;
  children?: unknown;
}

/** Whether an address points into the protected file storage the editor uploads to. */
export function isProtectedFileAddress(url: string, cdn: string): boolean {
  try {
    return url.includes(new URL(cdn).host);
  } catch {
    return false;
  }
}

async function signBlock(
  block: BlockLike,
  isProtected: (url: string) => boolean,
  sign: (url: string) => Promise<string | null | undefined>,
): Promise<BlockLike> {
  const url = block.props?.url;
  const signing =
    block.type === 'image' && typeof url === 'string' && isProtected(url)
      ? sign(url).catch((error: unknown) => {
          console.warn('A picture of the shared document could not be signed:', error);
          return null;
        })
      : Promise.resolve(null);
  const children = Array.isArray(block.children)
    ? Promise.all(block.children.map((child) => signBlock(child as BlockLike, isProtected, sign)))
    : Promise.resolve(block.children);
  const [signed, signedChildren] = await Promise.all([signing, children]);
  return {
    ...block,
    ...(signed && { props: { ...block.props, url: signed } }),
    ...(block.children !== undefined && { children: signedChildren }),
  };
}

/**
 * The document's block JSON with each protected picture's address replaced by a signed one,
 * every block at once. A picture whose signature fails keeps its address; text that is not
 * block JSON comes back unchanged.
 */
export async function signPublicImages(
  description: string | null | undefined,
  isProtected: (url: string) => boolean,
  sign: (url: string) => Promise<string | null | undefined>,
): Promise<string | null | undefined> {
  if (!description) return description;
  let blocks: unknown;
  try {
    blocks = JSON.parse(description);
  } catch {
    return description;
  }
  if (!Array.isArray(blocks)) return description;
  const signed = await Promise.all(blocks.map((block) => signBlock(block as BlockLike, isProtected, sign)));
  return JSON.stringify(signed);
}
