import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Markdown } from '@/components/Chats/ai/Markdown';
import { useDailyReports } from '@/hooks/reports';

const todayInput = () => {
  const now = new Date();
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
};

/** The AI's daily stand-up reports of a chosen day, one per space, or an example when there are none. */
export function Reports() {
  const { t, i18n } = useTranslation('global');
  const [date, setDate] = useState(todayInput);
  const [shown, setShown] = useState<string | null>(null);
  const { reports, notConfigured } = useDailyReports(date);
  const ofDay = reports.filter((report) => (report.dateStart ?? '').slice(0, 10) === date);
  const current = ofDay.find((report) => report.id === shown) ?? ofDay[0];
  const label = new Date(`${date}T12:00:00`).toLocaleDateString(i18n.language, {
    weekday: 'short',
    day: 'numeric',
    month: 'short',
    year: 'numeric',
  });
  return (
    <section className="bl-settings-page" data-testid="reports">
      <h2>{t('settings_page.reports_ai', 'Reports AI')}</h2>
      <label className="bl-settings-row">
        <input
          type="date"
          value={date}
          aria-label={label}
          onChange={(event) => {
            if (event.target.value) setDate(event.target.value);
            setShown(null);
          }}
        />
        <span>{label}</span>
      </label>
      {notConfigured && (
        <p className="bl-settings-hint" data-testid="reports-not-configured">
          {t(
            'settings_page.reports_not_configured',
            'AI reports are not configured on this service. Here is an example of what they look like.',
          )}
        </p>
      )}
      {current ? (
        <>
          <div className="bl-pills">
            {ofDay.map((report) => (
              <button key={report.id} type="button" aria-pressed={report.id === current.id} onClick={() => setShown(report.id)}>
                {report.space?.name ?? t('settings_page.space', 'Space')}
              </button>
            ))}
          </div>
          <div className="bl-settings-card">
            <Markdown text={current.content ?? ''} />
          </div>
        </>
      ) : (
        <>
          <p>{t('settings_page.no_reports_day', 'No reports generated on this day')}</p>
          <p className="bl-settings-hint">
            {t(
              'settings_page.no_reports_yet',
              "Looks like you don't have any report yet. You will see a Daily Standup here every day",
            )}
          </p>
          <div className="bl-settings-card" data-testid="example-report">
            <Markdown text={t('settings_page.example_report', EXAMPLE_REPORT)} />
          </div>
        </>
      )}
    </section>
  );
}

const EXAMPLE_REPORT = `## Daily Standup (example)

Every morning the reporter agent writes a stand-up for each space:

1. **Activity tracking**: it follows the tasks created, moved and finished, and the conversations in the space's chat.
2. **Automated summarisation**: it sums up yesterday's work, what is in progress and what is blocked.
3. **Distribution**: the report appears here for every member of the space.
4. **Consistency**: the same structure every day makes progress easy to compare.
5. **Efficiency**: the team skips the status meeting and spends the time on the work.

Switch the reporter on under Agents to receive your first report tomorrow.`;
