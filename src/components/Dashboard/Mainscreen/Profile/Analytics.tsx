import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useParams } from '@/hooks/use-params-wrapper';
import { useSpaceData } from '@/hooks/spaces/use-space-data';
import { useStats } from '@/hooks/reports';
import { StackedBarChart } from './StackedBarChart';

type Period = 'day' | 'week' | 'two_weeks' | 'month' | 'three_months' | 'year' | 'custom';

const PERIODS: ReadonlyArray<[Period, string]> = [
  ['day', 'Last day'],
  ['week', 'Last week'],
  ['two_weeks', 'Last 2 weeks'],
  ['month', 'Last month'],
  ['three_months', 'Last 3 months'],
  ['year', 'Last year'],
  ['custom', 'Custom'],
];

/** The start of a period that ends now. */
export function periodStart(period: Exclude<Period, 'custom'>, now: Date): Date {
  const start = new Date(now);
  if (period === 'day') start.setDate(start.getDate() - 1);
  if (period === 'week') start.setDate(start.getDate() - 7);
  if (period === 'two_weeks') start.setDate(start.getDate() - 14);
  if (period === 'month') start.setMonth(start.getMonth() - 1);
  if (period === 'three_months') start.setMonth(start.getMonth() - 3);
  if (period === 'year') start.setFullYear(start.getFullYear() - 1);
  return start;
}

const dayInput = (date: Date) => date.toISOString().slice(0, 10);

/** Task figures and assignment charts of up to three spaces over a period. */
export function Analytics() {
  const { t } = useTranslation('global');
  const { project } = useParams();
  const { spaces } = useSpaceData();
  const [period, setPeriod] = useState<Period>('week');
  const [custom, setCustom] = useState(() => ({ from: dayInput(periodStart('week', new Date())), to: dayInput(new Date()) }));
  const [chosen, setChosen] = useState<Array<string | null>>(() => [
    project && project !== 'overview' ? project : null,
    null,
    null,
  ]);
  const first = chosen[0] ?? spaces[0]?.id ?? null;
  const picked = [first, chosen[1], chosen[2]];

  const [startdate, enddate] = useMemo(() => {
    if (period === 'custom') return [`${custom.from}T00:00:00.000Z`, `${custom.to}T23:59:59.999Z`];
    const now = new Date();
    return [periodStart(period, now).toISOString(), now.toISOString()];
  }, [period, custom]);
  const stats = useStats(
    picked.map((id) => (id ? { id } : null)),
    startdate,
    enddate,
  );

  const cards: Array<[string, number]> = [
    [t('settings_page.tasks_backlog', 'Tasks Backlog'), stats.backlog],
    [t('settings_page.tasks_completed', 'Tasks Completed'), stats.completed],
    [t('settings_page.tasks_overdue', 'Tasks Overdue'), stats.overdue],
    [t('settings_page.total_tasks', 'Total Tasks'), stats.total],
  ];
  return (
    <section className="bl-settings-page" data-testid="analytics">
      <h2>{t('settings_page.analytics', 'Analytics')}</h2>
      <div className="bl-pills">
        {PERIODS.map(([key, fallback]) => (
          <button key={key} type="button" aria-pressed={period === key} onClick={() => setPeriod(key)}>
            {t(`settings_page.period_${key}`, fallback)}
          </button>
        ))}
      </div>
      {period === 'custom' && (
        <div className="bl-settings-row">
          <input type="date" value={custom.from} onChange={(event) => setCustom({ ...custom, from: event.target.value })} />
          <input type="date" value={custom.to} onChange={(event) => setCustom({ ...custom, to: event.target.value })} />
        </div>
      )}
      <div className="bl-settings-row">
        {picked.map((id, index) => (
          <select
            key={index}
            className="bl-settings-select"
            aria-label={t('settings_page.space_n', 'Space {{n}}', { n: index + 1 })}
            value={id ?? ''}
            onChange={(event) => setChosen((now) => now.map((value, i) => (i === index ? event.target.value || null : value)))}
          >
            <option value="">{t('settings_page.no_space', 'No space')}</option>
            {spaces.map((space) => (
              <option key={space.id} value={space.id}>
                {space.name}
              </option>
            ))}
          </select>
        ))}
      </div>
      <div className="bl-stat-cards">
        {cards.map(([label, value]) => (
          <div key={label} className="bl-settings-card" data-testid="stat-card">
            <span>{label}</span>
            <strong>{stats.loading ? '…' : value}</strong>
          </div>
        ))}
      </div>
      <h3>{t('settings_page.assigned_by_state', 'Assigned tasks by column')}</h3>
      <StackedBarChart data={stats.byState} label={t('settings_page.assigned_by_state', 'Assigned tasks by column')} />
      <h3>{t('settings_page.assigned_by_user', 'Assigned tasks by person')}</h3>
      <StackedBarChart data={stats.byUser} label={t('settings_page.assigned_by_user', 'Assigned tasks by person')} />
    </section>
  );
}
