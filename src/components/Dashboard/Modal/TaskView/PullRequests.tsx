import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { GithubLink } from '@/js/types';
import { belowElement, Popover } from '@/components/basics/Popover';
import { useLinkPullRequest } from '@/hooks/tasks/use-link-pull-request';
import { useClipboard, useDialog } from '@/tessera';

const STATE_COLORS: Record<string, string> = { merged: '#8250df', open: '#1f883d', closed: '#cf222e' };

function previewAddress(link: GithubLink): string | null {
  const metadata = (link.metadata ?? {}) as Record<string, unknown>;
  const address = metadata.previewUrl ?? metadata.vercelPreviewUrl;
  return typeof address === 'string' && address ? address : null;
}

function LinkRow({ link }: { link: GithubLink }) {
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const { copyToClipboard } = useClipboard();
  const [at, setAt] = useState<{ x: number; y: number } | null>(null);
  const preview = previewAddress(link);
  const open = (address: string | null | undefined) => {
    setAt(null);
    if (address) window.open(address, '_blank', 'noopener');
  };
  return (
    <li className="bl-taskview__pr" data-testid="task-pr">
      <span className="bl-taskview__pr-mark" style={{ color: STATE_COLORS[link.state ?? ''] ?? '#9aafb4' }} aria-hidden="true">
        ⛓
      </span>
      <span className="bl-taskview__pr-title">
        {link.title} #{link.number ?? (link.githubId ?? '').slice(0, 7)}
        {preview && <span className="bl-taskview__badge">{t('task_detail.preview', 'Preview')}</span>}
      </span>
      <span className="bl-taskview__muted">{link.state}</span>
      <button
        type="button"
        aria-label={t('task_detail.pr_menu', 'Pull request menu')}
        onClick={(e) => setAt(belowElement(e.currentTarget))}
      >
        …
      </button>
      {at && (
        <Popover at={at} onClose={() => setAt(null)}>
          <button type="button" role="menuitem" onClick={() => open(link.url)}>
            {t('task_detail.open_github', 'Open in GitHub')}
          </button>
          {preview && (
            <button type="button" role="menuitem" onClick={() => open(preview)}>
              {t('task_detail.open_preview', 'Open Preview')}
            </button>
          )}
          <button
            type="button"
            role="menuitem"
            onClick={async () => {
              setAt(null);
              if (link.url && (await copyToClipboard(link.url)))
                showToast({ variant: 'success', title: t('task_detail.copied', 'Copied') });
            }}
          >
            {t('task_detail.copy_link', 'Copy Link')}
          </button>
        </Popover>
      )}
    </li>
  );
}

/** The task's linked pull requests and the field that links another. */
export function PullRequests({ taskId, links }: { taskId: string; links: readonly (GithubLink | null)[] }) {
  const { t } = useTranslation('global');
  const { linkPullRequest, loading } = useLinkPullRequest(taskId);
  const [editing, setEditing] = useState(false);
  const [address, setAddress] = useState('');
  const submit = async () => {
    if (await linkPullRequest(address)) {
      setEditing(false);
      setAddress('');
    }
  };
  return (
    <section className="bl-taskview__resources" data-testid="task-resources">
      <header>
        <span>{t('task_detail.resources', 'Resources')}</span>
        <button
          type="button"
          title={t('task_detail.add_github_link', 'Add Github Link')}
          data-testid="task-pr-add"
          onClick={() => setEditing(true)}
        >
          +
        </button>
      </header>
      {editing && (
        <div className="bl-taskview__pr-form">
          <input
            autoFocus
            data-testid="task-pr-input"
            value={address}
            placeholder="https://github.com/owner/repository/pull/123"
            onChange={(event) => setAddress(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === 'Enter') void submit();
              if (event.key === 'Escape') {
                // Escape leaves the field, not the whole task view.
                event.stopPropagation();
                setEditing(false);
              }
            }}
          />
          <button type="button" onClick={() => setEditing(false)}>
            {t('general.cancel', 'Cancel')}
          </button>
          <button type="button" data-testid="task-pr-link" disabled={loading} onClick={() => void submit()}>
            {t('task_detail.link', 'Link')}
          </button>
        </div>
      )}
      <ul>
        {links
          .filter((link): link is GithubLink => !!link)
          .map((link) => (
            <LinkRow key={link.id} link={link} />
          ))}
      </ul>
    </section>
  );
}
