import { useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { useDashboardStore } from '@/components/stores';
import { useAiConversationsCreate } from '@/hooks/ai';
import { useDocData } from '@/hooks/docs';
import { useEventData } from '@/hooks/events';
import { useFileDataFiles } from '@/hooks/files';
import { useSpaceStates } from '@/hooks/states/use-task-columns';
import { useSpaceData } from '@/hooks/spaces/use-space-data';
import { rcolor, useColumnTasks, useDisplay, useTaskCreate } from '@/hooks/tasks';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { useCurrentUser } from '@/hooks/users';
import { useParams } from '@/hooks/use-params-wrapper';
import type { EventType, Task } from '@/js/types';
import { openWindow } from '@/utils/helpers/open-window';
import { QuickAdd } from '../Tasks/QuickAdd';
import { StateIcon } from '../Tasks/StateIcon';
import {
  ageOf,
  capitalised,
  docPath,
  eventRange,
  greetingFor,
  groupEvents,
  recentItems,
  tasksForHome,
  type RecentItem,
} from './home-logic';
import './home.css';

const SUGGESTIONS: ReadonlyArray<[string, string]> = [
  ['home_page.suggest_summary', 'Summarize my latest document'],
  ['home_page.suggest_task', 'Create a task'],
  ['home_page.suggest_meeting', 'Schedule an appointment'],
  ['home_page.suggest_priorities', 'What are my priorities this week?'],
];

function Greeting() {
  const { t } = useTranslation('global');
  const { user, loading } = useCurrentUser();
  const key = greetingFor(new Date().getHours());
  const fallback = { good_morning: 'Good morning', good_afternoon: 'Good afternoon', good_evening: 'Good evening' }[key];
  const name = capitalised(user?.firstname);
  return (
    <header className="bl-home-greeting" data-testid="home-greeting">
      <h1>
        {t(`home_page.${key}`, fallback)}
        {loading && !user ? <span className="bl-skeleton bl-skeleton-name" /> : name ? `, ${name}` : ''}
      </h1>
      <p>{t('home_page.ask_subtitle', 'Ask anything or tell Brisklane what you need')}</p>
    </header>
  );
}

function AiPrompt() {
  const { t } = useTranslation('global');
  const { setAiConversation, creatingConversation: loading } = useAiConversationsCreate();
  const [text, setText] = useState('');
  const busy = useRef(false);
  const submit = async () => {
    const question = text.trim();
    if (!question || busy.current) return;
    busy.current = true;
    try {
      useDashboardStore.getState().setPendingAiMessage(question);
      setText('');
      await setAiConversation({ variables: { type: 'basic' }, forceFullScreen: true });
    } finally {
      busy.current = false;
    }
  };
  return (
    <div className="bl-home-card bl-home-ai" data-testid="home-ai">
      <div className="bl-home-ai-field">
        <textarea
          autoFocus
          rows={2}
          value={text}
          disabled={loading}
          placeholder={t('home_page.ask_anything', 'Ask anything')}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && !event.shiftKey) {
              event.preventDefault();
              void submit();
            }
          }}
        />
        <button
          type="button"
          disabled={loading || !text.trim()}
          onClick={() => void submit()}
          aria-label={t('home_page.send', 'Send')}
        >
          ↑
        </button>
      </div>
      <div className="bl-home-suggestions">
        {SUGGESTIONS.map(([key, fallback]) => (
          <button key={key} type="button" disabled={loading} onClick={() => setText(t(key, fallback))}>
            {t(key, fallback)}
          </button>
        ))}
      </div>
    </div>
  );
}

function TaskRow({ task }: { task: Task }) {
  const { i18n } = useTranslation('global');
  const setModal = useDashboardStore((state) => state.setModal);
  return (
    <li className="bl-home-row" data-testid="home-task" onClick={() => setModal('task', { id: task.id })}>
      <StateIcon icon={task.stateProject?.icon} />
      <span className="bl-home-row-title">{task.name}</span>
      {task.project?.name && <span className="bl-home-chip">{task.project.name}</span>}
      {task.deadline && (
        <span className="bl-home-when">
          {new Date(task.deadline).toLocaleDateString(i18n.language, { month: 'short', day: 'numeric' })}
        </span>
      )}
    </li>
  );
}

function YourWork() {
  const { t } = useTranslation('global');
  const { project } = useParams();
  const spaceId = project && project !== 'overview' ? project : null;
  const { filters } = useDisplay('task', { spaceId });
  const column = useMemo(() => ({ duedate: 'recently' }), []);
  const { tasks, loading, hasMore, loadMore, loadingMore } = useColumnTasks(spaceId, column, null, filters);
  const shown = useMemo(() => tasksForHome(tasks), [tasks]);
  const { personalSpace } = useSpaceData();
  const target = spaceId ?? personalSpace?.id ?? null;
  const { states } = useSpaceStates(target);
  const { setTask } = useTaskCreate();
  const { userId } = useCurrentUser();
  const [adding, setAdding] = useState(false);

  const add = (name: string) => {
    if (!target) return;
    const now = Date.now();
    void setTask({
      id: generateCuid(),
      name: name.trim(),
      stateProject: states[0]?.id,
      positionSection: now,
      positionDuedate: now,
      positionAsignee: now,
      project: target,
      deadline: new Date().toISOString(),
      length: { hours: 0, days: 0, weeks: 0 },
      users: userId ? [userId] : [],
      color: rcolor(),
    });
  };

  return (
    <section className="bl-home-card" data-testid="home-work">
      <h2 title={t('home_page.your_work_info', 'Tasks assigned to you due within the past 7 days and next 7 days')}>
        {t('home_page.your_work', 'Your work')}
      </h2>
      {loading && shown.length === 0 ? (
        <div className="bl-skeleton-rows" />
      ) : shown.length === 0 && !adding ? (
        <p className="bl-home-empty">{t('home_page.no_tasks', 'No tasks assigned to you')}</p>
      ) : (
        <ul className="bl-home-list">
          {shown.map((task) => (
            <TaskRow key={task.id} task={task} />
          ))}
        </ul>
      )}
      {hasMore && (
        <button type="button" className="bl-home-more" onClick={() => void loadMore()}>
          {loadingMore ? t('home_page.loading', 'Loading...') : t('home_page.load_more', 'Load more')}
        </button>
      )}
      <QuickAdd icon={states[0]?.icon} open={adding} onOpenChange={setAdding} onAdd={add} />
    </section>
  );
}

function EventRow({ event }: { event: EventType }) {
  const { t, i18n } = useTranslation('global');
  const setModal = useDashboardStore((state) => state.setModal);
  const { userId } = useCurrentUser();
  const time = (date?: string | null) =>
    date ? new Date(date).toLocaleTimeString(i18n.language, { hour: 'numeric', minute: '2-digit' }) : '';
  const webLocation = event.location?.includes('https://') ? event.location : null;
  const accepted = event.usersAccepted ?? [];
  const joinable =
    (Boolean(event.meet?.id) || Boolean(webLocation)) &&
    (event.author?.id === userId || accepted.some((user) => user.id === userId));
  const meeting = event.type === 'Meeting';
  return (
    <li
      className="bl-home-row"
      data-testid="home-event"
      tabIndex={0}
      onClick={() => setModal('event', event)}
      onKeyDown={(key) => key.key === 'Enter' && setModal('event', event)}
    >
      <span className="bl-home-event-icon" style={{ background: meeting ? '#fd3f6726' : '#05D67726' }}>
        {meeting ? '🎥' : '📅'}
      </span>
      <span className="bl-home-row-title">{event.title}</span>
      <span className="bl-home-when">
        {time(event.startDate)} – {time(event.endDate)}
        {event.location && !webLocation ? ` · ${event.location}` : ''}
      </span>
      {joinable && (
        <button
          type="button"
          onClick={(click) => {
            click.stopPropagation();
            openWindow({ url: event.meet?.id ? `${window.location.origin}/meetingroom/${event.meet.id}` : (webLocation ?? '') });
          }}
        >
          {t('home_page.join', 'Join')}
        </button>
      )}
    </li>
  );
}

function UpcomingEvents() {
  const { t, i18n } = useTranslation('global');
  const [range] = useState(() => eventRange(new Date()));
  const { events, loading } = useEventData({ startDate: range.start.toISOString(), endDate: range.end.toISOString() });
  const groups = useMemo(() => groupEvents(events, range.start, i18n.language, new Date()), [events, range, i18n.language]);
  return (
    <section className="bl-home-card" data-testid="home-events">
      <h2 title={t('home_page.upcoming_events_info', 'Events scheduled for the next 14 days')}>
        {t('home_page.upcoming_events', 'Upcoming events')}
      </h2>
      {loading && groups.length === 0 ? (
        <div className="bl-skeleton-rows" />
      ) : groups.length === 0 ? (
        <p className="bl-home-empty">{t('home_page.no_events', 'No upcoming events')}</p>
      ) : (
        groups.map((group) => (
          <div key={group.key}>
            <h3 className="bl-home-day">
              {group.label === 'today'
                ? t('home_page.today', 'Today')
                : group.label === 'tomorrow'
                  ? t('home_page.tomorrow', 'Tomorrow')
                  : group.label}
              {' · '}
              {group.key.toUpperCase()}
            </h3>
            <ul className="bl-home-list">
              {group.events.map((event) => (
                <EventRow key={event.id} event={event} />
              ))}
            </ul>
          </div>
        ))
      )}
      <button type="button" className="bl-home-more" onClick={() => useDashboardStore.getState().setModal('event', {})}>
        {t('home_page.create', 'Create')}
      </button>
    </section>
  );
}

function ActivityCard({ item }: { item: RecentItem }) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { project } = useParams();
  const age = ageOf(item.date, new Date());
  const ageText =
    age.unit === 'now'
      ? t('home_page.just_now', 'Just now')
      : age.unit === 'yesterday'
        ? t('home_page.yesterday', 'Yesterday')
        : t(
            `home_page.ago_${age.unit}`,
            { minutes: '{{count}}m ago', hours: '{{count}}h ago', days: '{{count}}d ago' }[age.unit],
            {
              count: age.count,
            },
          );
  const open = () =>
    item.kind === 'file' ? useDashboardStore.getState().setGallery(item.id, 'files') : navigate(docPath(item, project));
  const picture = item.image ?? item.cover;
  return (
    <button type="button" className="bl-home-activity" data-testid="home-activity" onClick={open}>
      <span className="bl-home-activity-picture">
        {picture ? <img src={picture} alt="" /> : <span>{item.emoji ?? (item.kind === 'doc' ? '📄' : '📁')}</span>}
      </span>
      <span className="bl-home-row-title">{item.name}</span>
      <span className={`bl-home-badge bl-home-badge-${item.kind}`}>
        {item.kind === 'doc' ? t('home_page.doc', 'Doc') : t('home_page.file', 'File')}
      </span>
      <small>{ageText}</small>
    </button>
  );
}

function LatestActivity() {
  const { t } = useTranslation('global');
  const { project } = useParams();
  const spaceId = project && project !== 'overview' ? project : undefined;
  const { files, loading: filesLoading } = useFileDataFiles({ projectId: spaceId });
  const { docs, loading: docsLoading } = useDocData({ projectId: spaceId, category: 'docs' });
  const items = useMemo(() => recentItems(files, docs), [files, docs]);
  return (
    <section className="bl-home-card" data-testid="home-recent">
      <h2>{t('home_page.recent_activity', 'Recent activity')}</h2>
      {(filesLoading || docsLoading) && items.length === 0 ? (
        <div className="bl-skeleton-rows" />
      ) : items.length === 0 ? (
        <p className="bl-home-empty">{t('home_page.no_recent_activity', 'No recent activity yet')}</p>
      ) : (
        <div className="bl-home-activity-row">
          {items.map((item) => (
            <ActivityCard key={`${item.kind}:${item.id}`} item={item} />
          ))}
        </div>
      )}
    </section>
  );
}

/** The start page: a greeting, the assistant's prompt, the user's work, upcoming events and recent items. */
export function Home() {
  return (
    <div className="bl-home" data-testid="home">
      <Greeting />
      <AiPrompt />
      <div className="bl-home-grid">
        <YourWork />
        <UpcomingEvents />
      </div>
      <LatestActivity />
    </div>
  );
}
