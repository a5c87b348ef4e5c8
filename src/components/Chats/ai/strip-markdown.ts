/**
 * An answer's Markdown taken out, for pasting where Markdown means nothing: pictures go, links
 * keep their text, emphasis and code marks go, and so do the marks that open headings, list
 * items and quotes. Underscores inside words (snake_case) are not emphasis and stay.
 */
export function stripMarkdown(markdown: string): string {
  return markdown
    .replace(/!\[[^\]]*\]\([^)]*\)/g, '')
    .replace(/\[([^\]]*)\]\([^)]*\)/g, '$1')
    .replace(/\*\*(.+?)\*\*/gs, '$1')
    .replace(/(^|[^\w])__(.+?)__(?=[^\w]|$)/gs, '$1$2')
    .replace(/\*(.+?)\*/g, '$1')
    .replace(/(^|[^\w])_(.+?)_(?=[^\w]|$)/g, '$1$2')
    .replace(/```[\w+-]*\n([\s\S]*?)```/g, '$1')
    .replace(/`([^`]*)`/g, '$1')
    .replace(/^#+\s/gm, '')
    .replace(/^[ \t]*[-+*]\s/gm, '')
    .replace(/^\d+\.\s/gm, '')
    .replace(/^>\s/gm, '');
}
