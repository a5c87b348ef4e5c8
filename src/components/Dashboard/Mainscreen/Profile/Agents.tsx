import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useTeam } from '@/hooks/teams/use-team';
import { Dialog } from '@/tessera';
import { config } from '@/utils/startup/config';
import { AGENTS, type AgentEntry } from './agents';
import './agents.css';

function AgentPicture({ agent, size }: { agent: AgentEntry; size: number }) {
  const [broken, setBroken] = useState(false);
  if (broken) return <img src="/images/brain.svg" alt="" width={size} height={size} className="bl-agent-picture" />;
  return (
    <img src={agent.picture} alt="" width={size} height={size} className="bl-agent-picture" onError={() => setBroken(true)} />
  );
}

/** The demo of one agent: the video (from its start each time it opens) beside what the agent does. */
function DemoDialog({ agent, onClose }: { agent: AgentEntry; onClose: () => void }) {
  const { t } = useTranslation('global');
  const title = t(agent.titleKey, agent.title);
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Content variant="light" className="bl-agent-demo" data-testid="agent-demo">
        <Dialog.Title>{t('ai_assistant.agents.demo_title', '{{title}} - Demo', { title })}</Dialog.Title>
        <div className="bl-agent-demo-body">
          <video src={`${config.downloads}${agent.video}`} controls autoPlay playsInline />
          <aside>
            <AgentPicture agent={agent} size={64} />
            <strong>{title}</strong>
            <div className="bl-agent-features-title">{t('ai_assistant.agents.features', 'Features')}</div>
            <ul>
              {agent.features.map(([key, fallback]) => (
                <li key={key}>{t(key, fallback)}</li>
              ))}
            </ul>
          </aside>
        </div>
      </Dialog.Content>
    </Dialog>
  );
}

function AgentCard({ agent, on, onSwitch }: { agent: AgentEntry; on: boolean; onSwitch: (on: boolean) => void }) {
  const { t } = useTranslation('global');
  const [demo, setDemo] = useState(false);
  const title = t(agent.titleKey, agent.title);
  return (
    <article className="bl-agent-card" data-testid={`agent-${agent.id}`}>
      <div className="bl-agent-card-head">
        <AgentPicture agent={agent} size={96} />
        <div className="bl-agent-card-text">
          <h3>{title}</h3>
          <p>{t(agent.descriptionKey, agent.description)}</p>
        </div>
        <div className="bl-agent-card-actions">
          <button type="button" onClick={() => setDemo(true)} data-testid="agent-video">
            {t('ai_assistant.agents.watch_demo', 'Watch demo')}
          </button>
          <label className="bl-switch">
            <input
              type="checkbox"
              role="switch"
              checked={on}
              aria-label={t('ai_assistant.agents.switch', 'Switch {{title}} on or off', { title })}
              data-testid="agent-switch"
              onChange={(event) => onSwitch(event.target.checked)}
            />
            <span aria-hidden="true" />
          </label>
        </div>
      </div>
      <ul className="bl-agent-chips">
        {agent.features.map(([key, fallback]) => (
          <li key={key}>{t(key, fallback)}</li>
        ))}
      </ul>
      {demo && <DemoDialog agent={agent} onClose={() => setDemo(false)} />}
    </article>
  );
}

/** The team's agents, each switched on or off for the whole team. */
export function Agents() {
  const { t } = useTranslation('global');
  const { team, handleUpdateSettings } = useTeam();
  return (
    <section className="bl-agents" data-testid="agents">
      <header className="bl-agents-header">
        <img src="/images/brain.svg" alt="" width={24} height={24} />
        <span>{t('ai_assistant.agents.tab', 'Agents')}</span>
      </header>
      <h2>{t('ai_assistant.agents.meet_team', 'Meet Your AI Team')}</h2>
      <p className="bl-agents-subtitle">
        {t(
          'ai_assistant.agents.subtitle',
          'Supercharge your workspace with intelligent agents that work around the clock. Each agent specializes in automating different aspects of your workflow.',
        )}
      </p>
      <div className="bl-agent-cards">
        {AGENTS.map((agent) => (
          <AgentCard
            key={agent.id}
            agent={agent}
            on={team?.[agent.flag] === true}
            onSwitch={(on) => void handleUpdateSettings({ [agent.flag]: on })}
          />
        ))}
      </div>
    </section>
  );
}
