import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { BACKGROUND_EFFECTS } from '@/components/stores/meeting-devices';
import { useMeetingStore } from '@/components/stores';
import { useCopyLink } from '@/hooks/use-copy-link';
import { CameraIcon, CheckIcon, ChevronIcon, LeaveIcon, MicIcon, ScreenIcon, SettingsIcon } from './meeting-icons';

const EFFECT_KEYS: Record<string, string> = {
  none: 'meeting_room.effect_none',
  'blur-low': 'meeting_room.effect_blur_low',
  'blur-medium': 'meeting_room.effect_blur_medium',
  'blur-high': 'meeting_room.effect_blur_high',
  office: 'meeting_room.effect_office',
  nature: 'meeting_room.effect_nature',
  abstract: 'meeting_room.effect_abstract',
};

function deviceLabel(device: MediaDeviceInfo, unnamed: string): string {
  return device.label || `${unnamed} ${device.deviceId.slice(0, 6)}`;
}

export interface MeetingControlsProps {
  compact?: boolean;
  /** Absent in the lobby: there is no call to share a screen in or leave. */
  onLeave?: () => void;
}

/** Microphone, camera, screen share, settings and leave: the same controls everywhere. */
export function MeetingControls({ compact = false, onLeave }: MeetingControlsProps) {
  const { t } = useTranslation('global');
  const store = useMeetingStore();
  const { copyLink } = useCopyLink();
  const [open, setOpen] = useState<'mic' | 'camera' | 'settings' | null>(null);
  const toggle = (menu: typeof open) => setOpen((current) => (current === menu ? null : menu));
  const inCall = Boolean(onLeave);
  return (
    <div className="bl-meeting-controls" data-compact={compact || undefined}>
      <div className="bl-meeting-control">
        <button
          type="button"
          aria-label={t(store.isAudioEnabled ? 'meeting_room.mute_microphone' : 'meeting_room.unmute_microphone')}
          title={t(store.isAudioEnabled ? 'meeting_room.mute_microphone' : 'meeting_room.unmute_microphone')}
          data-off={!store.isAudioEnabled || undefined}
          onClick={() => store.toggleAudio(!store.isAudioEnabled)}
        >
          <MicIcon />
        </button>
        {!compact && store.audioDevices.length > 1 && (
          <button type="button" className="bl-meeting-chevron" onClick={() => toggle('mic')}>
            <ChevronIcon size={14} />
          </button>
        )}
        {open === 'mic' && (
          <ul className="bl-meeting-menu" role="menu">
            {store.audioDevices.map((d) => (
              <li
                key={d.deviceId}
                role="menuitem"
                onClick={() => void store.selectAudioDevice(d.deviceId).then(() => setOpen(null))}
              >
                {deviceLabel(d, t('meeting_room.mic'))} {store.selectedAudioDevice === d.deviceId && <CheckIcon size={14} />}
              </li>
            ))}
          </ul>
        )}
      </div>
      <div className="bl-meeting-control">
        <button
          type="button"
          aria-label={t(store.isVideoEnabled ? 'meeting_room.turn_off_camera' : 'meeting_room.turn_on_camera')}
          title={t(store.isVideoEnabled ? 'meeting_room.turn_off_camera' : 'meeting_room.turn_on_camera')}
          data-off={!store.isVideoEnabled || undefined}
          onClick={() => void store.toggleVideo(!store.isVideoEnabled)}
        >
          <CameraIcon />
        </button>
        {!compact && store.videoDevices.length > 1 && (
          <button type="button" className="bl-meeting-chevron" onClick={() => toggle('camera')}>
            <ChevronIcon size={14} />
          </button>
        )}
        {open === 'camera' && (
          <ul className="bl-meeting-menu" role="menu">
            {store.videoDevices.map((d) => (
              <li
                key={d.deviceId}
                role="menuitem"
                onClick={() => void store.selectVideoDevice(d.deviceId).then(() => setOpen(null))}
              >
                {deviceLabel(d, t('meeting_room.camera'))} {store.selectedVideoDevice === d.deviceId && <CheckIcon size={14} />}
              </li>
            ))}
          </ul>
        )}
      </div>
      {inCall && (
        <button
          type="button"
          aria-label={t(store.isContentShared ? 'meeting_room.stop_sharing' : 'meeting_room.share_screen')}
          title={t(store.isContentShared ? 'meeting_room.stop_sharing' : 'meeting_room.share_screen')}
          data-on={store.isContentShared || undefined}
          onClick={() => void store.toggleContentShare(!store.isContentShared)}
        >
          <ScreenIcon />
        </button>
      )}
      {!compact && (
        <div className="bl-meeting-control">
          <button
            type="button"
            aria-label={t('meeting_room.settings')}
            title={t('meeting_room.settings')}
            onClick={() => toggle('settings')}
          >
            <SettingsIcon />
          </button>
          {open === 'settings' && (
            <div className="bl-meeting-menu bl-meeting-settings" role="menu">
              <h4>{t('meeting_room.speakers')}</h4>
              {store.audioOutputDevices.length === 0 && <p>{t('meeting_room.no_speakers')}</p>}
              {store.audioOutputDevices.map((d) => (
                <div key={d.deviceId} role="menuitem" onClick={() => void store.selectAudioOutputDevice(d.deviceId)}>
                  {deviceLabel(d, t('meeting_room.speaker'))}{' '}
                  {store.selectedAudioOutputDevice === d.deviceId && <CheckIcon size={14} />}
                </div>
              ))}
              <h4>{t('meeting_room.background_effects')}</h4>
              {BACKGROUND_EFFECTS.map((effect) => (
                <div key={effect} role="menuitem" onClick={() => store.setBackgroundEffect(effect)}>
                  {t(EFFECT_KEYS[effect])} {store.backgroundEffect === effect && <CheckIcon size={14} />}
                </div>
              ))}
              <hr />
              <div role="menuitem" onClick={store.toggleFullscreen}>
                {t(store.isFullscreen ? 'meeting_room.exit_fullscreen' : 'meeting_room.enter_fullscreen')}
              </div>
              <div role="menuitem" onClick={() => void copyLink(window.location.href)}>
                {t('meeting_room.share_url')}
              </div>
            </div>
          )}
        </div>
      )}
      {onLeave && (
        <button
          type="button"
          className="bl-meeting-leave"
          aria-label={t('meeting_room.leave_call')}
          title={t('meeting_room.leave_call')}
          onClick={onLeave}
        >
          <LeaveIcon />
        </button>
      )}
    </div>
  );
}
