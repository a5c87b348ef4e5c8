import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useClipboard, useDialog } from '@/tessera';
import type { MessageAi } from '@/js/types';
import { stripMarkdown } from './strip-markdown';

export interface MessageAIMenuProps {
  message: MessageAi;
  /** What the button shows; "⋯" when not given. */
  menu?: ReactNode;
  /** Opened from outside (a right-click on the answer). */
  open?: boolean;
  onOpenChange?(open: boolean): void;
}

/** An answer's menu: copy it as Markdown or as plain text. Its entries exist only while it is open. */
export function MessageAIMenu({ message, menu, open: openFromOutside, onOpenChange }: MessageAIMenuProps) {
  const { t } = useTranslation('global');
  const { copyToClipboard } = useClipboard();
  const { showToast } = useDialog();
  const [ownOpen, setOwnOpen] = useState(false);
  const open = openFromOutside ?? ownOpen;
  const setOpen = (next: boolean) => (onOpenChange ? onOpenChange(next) : setOwnOpen(next));
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const onPointer = (event: PointerEvent) => {
      if (!box.current?.contains(event.target as Node)) (onOpenChange ?? setOwnOpen)(false);
    };
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && (onOpenChange ?? setOwnOpen)(false);
    document.addEventListener('pointerdown', onPointer);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('pointerdown', onPointer);
      document.removeEventListener('keydown', onKey);
    };
  }, [open, onOpenChange]);

  const copy = async (text: string, title: string) => {
    setOpen(false);
    if (await copyToClipboard(text))
      showToast({ variant: 'info', title, description: t('aitool.copied_to_clipboard', 'Copied to clipboard') });
    else showToast({ variant: 'error', title: t('docs.copy_text_failed'), description: t('docs.copy_failed_description') });
  };
  const body = message.body ?? '';

  return (
    <div className="bl-ai-message-menu" ref={box}>
      <button
        type="button"
        aria-haspopup="menu"
        aria-expanded={open}
        aria-label={t('aitool.answer_menu', 'Answer menu')}
        onClick={() => setOpen(!open)}
      >
        {menu ?? '⋯'}
      </button>
      {open && (
        <div role="menu" className="bl-ai-message-menu-list">
          <button type="button" role="menuitem" onClick={() => void copy(body, t('aitool.markdown_copied', 'Markdown copied'))}>
            {t('aitool.copy_markdown', 'Copy Markdown')}
          </button>
          <button
            type="button"
            role="menuitem"
            onClick={() => void copy(stripMarkdown(body), t('aitool.text_copied', 'Text copied'))}
          >
            {t('aitool.copy_text', 'Copy Text')}
          </button>
        </div>
      )}
    </div>
  );
}
