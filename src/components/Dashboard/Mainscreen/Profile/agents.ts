import type { TeamAiSettings } from '@/hooks/teams/use-team';

/** One of the team's agents as the settings present it. */
export interface AgentEntry {
  id: 'knowledge-assistant' | 'daily-reporter';
  /** The team flag that switches it on. */
  flag: keyof Pick<TeamAiSettings, 'ambientAnswers' | 'reportsAi'>;
  titleKey: string;
  title: string;
  descriptionKey: string;
  description: string;
  picture: string;
  /** Under the product's download address. */
  video: string;
  features: Array<[key: string, fallback: string]>;
}

export const AGENTS: AgentEntry[] = [
  {
    id: 'knowledge-assistant',
    flag: 'ambientAnswers',
    titleKey: 'ai_assistant.agents.knowledge_assistant.title',
    title: 'Knowledge Assistant',
    descriptionKey: 'ai_assistant.agents.knowledge_assistant.description',
    description:
      'Monitors your team conversations and intelligently suggests answers based on your workspace knowledge. Never leave a question unanswered.',
    picture: '/images/agents/brisklane_agent_1.webp',
    video: 'screenrecording/agent_1_demo.mp4',
    features: [
      ['ai_assistant.agents.knowledge_assistant.features.ambient_answers', 'Ambient answers'],
      ['ai_assistant.agents.knowledge_assistant.features.realtime_support', 'Real-time support'],
      ['ai_assistant.agents.knowledge_assistant.features.create_edit', 'Create & edit workspace content'],
      ['ai_assistant.agents.knowledge_assistant.features.send_messages', 'Send messages'],
      ['ai_assistant.agents.knowledge_assistant.features.schedule_meetings', 'Schedule meetings'],
    ],
  },
  {
    id: 'daily-reporter',
    flag: 'reportsAi',
    titleKey: 'ai_assistant.agents.daily_reporter.title',
    title: 'Daily Reporter',
    descriptionKey: 'ai_assistant.agents.daily_reporter.description',
    description:
      "Analyzes your team's daily activity and creates comprehensive standup reports. Stay informed without the meetings.",
    picture: '/images/agents/brisklane_agent_2.webp',
    video: 'screenrecording/agent_2_demo.mp4',
    features: [
      ['ai_assistant.agents.daily_reporter.features.automated_standups', 'Automated daily standups'],
      ['ai_assistant.agents.daily_reporter.features.progress_tracking', 'Progress tracking'],
      ['ai_assistant.agents.daily_reporter.features.team_insights', 'Team insights'],
    ],
  },
];
