import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useMutation, useQuery } from '@apollo/client/react';
import { GET_CALENDAR_FEED, RENEW_CALENDAR_FEED, REVOKE_CALENDAR_FEED } from '@/js/queries';
import { useCopyLink } from '@/hooks/use-copy-link';
import { settleMutation } from '@/utils/apollo/settle-mutation';

interface Feed {
  active: boolean;
  url?: string | null;
  createdAt?: string | null;
}

/** The private address that calendar applications subscribe to: made, copied, renewed or turned off. */
export function CalendarFeed() {
  const { t } = useTranslation('global');
  const { copyLink } = useCopyLink();
  const { data } = useQuery<{ getCalendarFeed: Feed | null }>(GET_CALENDAR_FEED);
  const [renew, { loading: renewing }] = useMutation<{ renewCalendarFeed: Feed | null }>(RENEW_CALENDAR_FEED);
  const [revoke, { loading: revoking }] = useMutation<{ revokeCalendarFeed: Feed | null }>(REVOKE_CALENDAR_FEED);
  // The address is answered once; it stays on screen until the panel closes.
  const [address, setAddress] = useState<string | null>(null);
  const active = Boolean(address) || Boolean(data?.getCalendarFeed?.active);

  const makeAddress = async () => {
    const result = await settleMutation(
      renew({ refetchQueries: [GET_CALENDAR_FEED] }),
      'Making the calendar feed address failed:',
    );
    setAddress(result?.renewCalendarFeed?.url ?? null);
  };
  const turnOff = async () => {
    await settleMutation(revoke({ refetchQueries: [GET_CALENDAR_FEED] }), 'Turning the calendar feed off failed:');
    setAddress(null);
  };

  return (
    <div className="bl-calendar-feed" data-testid="calendar-feed">
      <p>{t('calendar_events.feed_hint', 'Subscribe to your events from any calendar application with this private address.')}</p>
      {address && (
        <>
          <code data-testid="calendar-feed-address">{address}</code>
          <p className="bl-muted">{t('calendar_events.feed_once', 'Copy it now: for your safety it is shown only once.')}</p>
          <button type="button" className="bl-button" onClick={() => void copyLink(address)}>
            {t('calendar_events.copy', 'Copy')}
          </button>
        </>
      )}
      {active && !address && (
        <p className="bl-muted">{t('calendar_events.feed_active', 'Your feed is on. Renew the address if you lost it.')}</p>
      )}
      <div className="bl-chips">
        <button type="button" className="bl-button" data-primary="" disabled={renewing} onClick={() => void makeAddress()}>
          {active ? t('calendar_events.feed_renew', 'Renew address') : t('calendar_events.feed_create', 'Create feed address')}
        </button>
        {active && (
          <button type="button" className="bl-button" disabled={revoking} onClick={() => void turnOff()}>
            {t('calendar_events.feed_revoke', 'Turn off feed')}
          </button>
        )}
      </div>
    </div>
  );
}
