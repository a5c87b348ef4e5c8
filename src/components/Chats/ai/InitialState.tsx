import { useTranslation } from 'react-i18next';
import { useDocCreate } from '@/hooks/docs/use-doc-create';
import { useParams } from '@/hooks/use-params-wrapper';
import { generateCuid } from '@/hooks/spaces/generate-cuid';

const IDEAS: Array<[string, string, string]> = [
  ['💡', 'ai_assistant.ideas.writingideas', 'Get Writing Ideas'],
  ['📊', 'ai_assistant.ideas.tasks', 'Ask About a Task'],
  ['📝', 'ai_assistant.ideas.report', 'Generate a Report'],
  ['✍️', 'ai_assistant.ideas.writereport', 'Improve My Writing'],
];

/** An AI conversation without messages yet: what the assistant can do, and ideas to start with. */
export function InitialState({ onIdea }: { onIdea: (idea: string) => void }) {
  const { t } = useTranslation('global');
  const { project } = useParams();
  const { setWorkspace } = useDocCreate();
  const newDoc = () => void setWorkspace({ variables: { id: generateCuid(), project: project ?? null, folder: null } });
  return (
    <div className="bl-ai-initial" data-testid="ai-initial-state">
      <img src="/images/brain.svg" alt="" width={56} height={56} />
      <h2>{t('ai_assistant.getstarted', 'Start Using Brisklane AI Now!')}</h2>
      <p>
        {t(
          'ai_assistant.getstartedinfo',
          'Let Brisklane AI help you write, answer questions, and understand your tasks and documents — instantly. Want smarter results? Enhance the AI with your own docs and knowledge.',
        )}
      </p>
      <div className="bl-ai-knowledge">
        <span>{t('ai_assistant.enhanceknowledge', 'Enhance AI with Your Docs')}</span>
        <button type="button" onClick={newDoc}>
          {t('docs.createnew', 'New Doc')}
        </button>
      </div>
      <ul className="bl-ai-ideas">
        {IDEAS.map(([emoji, key, fallback]) => (
          <li key={key}>
            <button type="button" onClick={() => onIdea(t(key, fallback))}>
              <span aria-hidden="true">{emoji}</span> {t(key, fallback)}
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}
