import { useEffect, useState } from 'react';
import { useApolloClient } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { feedUploadInput, useUploadEntries } from '@/hooks/files';
import { useTeamCurrent } from '@/hooks/teams';
import { readSessionUser } from '@/utils/apollo/session-cookies';
import { BlCamera, BlClose, BlMonitor, BlSettings, BlUpload, Dialog, useDialog } from '@/tessera';
import { postStoryToChat } from './post-story';
import { formatElapsed, minuteRing, storyTarget } from './story-clock';
import { useStory } from './use-story';
import './stories.css';

interface Devices {
  cameras: MediaDeviceInfo[];
  microphones: MediaDeviceInfo[];
}

function DeviceSettings({ onChoose }: { onChoose(videoId?: string, audioId?: string): void }) {
  const { t } = useTranslation('global');
  const [devices, setDevices] = useState<Devices>({ cameras: [], microphones: [] });
  const [chosen, setChosen] = useState<{ video?: string; audio?: string }>({});
  useEffect(() => {
    void navigator.mediaDevices
      .enumerateDevices()
      .then((all) => {
        const labelled = all.filter((device) => device.label);
        setDevices({
          cameras: labelled.filter((device) => device.kind === 'videoinput'),
          microphones: labelled.filter((device) => device.kind === 'audioinput'),
        });
      })
      .catch(() => undefined);
  }, []);
  const list = (kind: 'video' | 'audio', entries: MediaDeviceInfo[], title: string) => (
    <section>
      <h3>{title}</h3>
      {entries.length === 0 ? (
        <p className="bl-muted">{t('stories.notDetected', { device: title.toLowerCase() })}</p>
      ) : (
        entries.map((device, index) => {
          const current = chosen[kind] ? chosen[kind] === device.deviceId : index === 0;
          return (
            <button
              key={device.deviceId}
              type="button"
              aria-pressed={current}
              onClick={() => {
                const next = { ...chosen, [kind]: device.deviceId };
                setChosen(next);
                onChoose(next.video, next.audio);
              }}
            >
              {device.label}
            </button>
          );
        })
      )}
    </section>
  );
  return (
    <div className="bl-story__settings" data-testid="story-settings">
      {list('audio', devices.microphones, t('stories.microphones', 'Microphones'))}
      {list('video', devices.cameras, t('stories.cameras', 'Cameras'))}
    </div>
  );
}

/** The story recorder: camera or screen, record, review, then post into a chat or a space's files. */
export default function NewStory({ target, onClose }: { target: unknown; onClose(): void }) {
  const { t } = useTranslation('global');
  const client = useApolloClient();
  const { team } = useTeamCurrent();
  const { showToast } = useDialog();
  const dispatch = useUploadEntries((state) => state.dispatch);
  const {
    state,
    time,
    camera,
    isScreenSharing,
    videoRef,
    switchMode,
    startRecording,
    stopRecording,
    takeClip,
    finish,
    switchCamera,
    startScreenCapture,
  } = useStory();
  const [choosingScreen, setChoosingScreen] = useState(false);
  const [settings, setSettings] = useState(false);
  const destination = storyTarget(target);

  const close = () => {
    finish();
    onClose();
  };
  const upload = () => {
    const file = takeClip();
    close();
    if (!file) return;
    if (destination.kind === 'files') {
      feedUploadInput([file]);
      return;
    }
    const teamId = team?.id ?? readSessionUser()?.teamId;
    if (!teamId) return;
    postStoryToChat(client, teamId, destination.chat, file, dispatch).catch((error: unknown) =>
      showToast({
        variant: 'error',
        title: t('stories.chatFailed', 'The story could not be posted to the chat'),
        description: error instanceof Error ? error.message : String(error),
      }),
    );
  };

  const ring = minuteRing(time);
  return (
    <Dialog open onOpenChange={(open) => !open && close()}>
      <Dialog.Content
        variant="dark"
        className="bl-story"
        data-testid="new-story"
        data-state={state}
        enableClose={state !== 'record'}
      >
        <Dialog.Title className="bl-visually-hidden">{t('stories.title', 'New Story')}</Dialog.Title>
        <div className="bl-story__stage">
          <video ref={videoRef} className="bl-story__video" playsInline autoPlay muted data-testid="story-preview" />
          {state === 'loading' && (
            <div className="bl-story__notice">
              <strong>{t('stories.loadingtitle', 'Loading Interface')}</strong>
              <p>{t('stories.loadingmessage', 'Wait for a few moments while the camera is loading')}</p>
            </div>
          )}
          {state === 'init' && isScreenSharing && (
            <div className="bl-story__notice bl-story__notice--corner">
              <strong>{t('stories.screentitle', 'Screen Capture')}</strong>
              <p>
                {t('stories.screenmessage', 'You are about to start sharing your screen and recording a new story for your team')}
              </p>
            </div>
          )}
          {settings && state === 'init' && <DeviceSettings onChoose={(video, audio) => void switchCamera(video, audio)} />}
        </div>
        <div className="bl-story__controls">
          {state === 'init' && (
            <>
              <button
                type="button"
                aria-label={camera ? t('stories.screen', 'Share screen') : t('stories.camera', 'Back to camera')}
                onClick={() => (camera ? setChoosingScreen(true) : switchMode())}
              >
                {camera ? <BlMonitor size={18} /> : <BlCamera size={18} />}
              </button>
              <button
                type="button"
                className="bl-story__record"
                aria-label={t('stories.record', 'Record')}
                data-testid="story-record"
                onClick={startRecording}
              />
              <button
                type="button"
                aria-label={t('stories.settings', 'Settings')}
                aria-pressed={settings}
                onClick={() => setSettings(!settings)}
              >
                <BlSettings size={18} />
              </button>
            </>
          )}
          {state === 'record' && (
            <>
              <span className="bl-story__time" data-testid="story-time">
                {formatElapsed(time)}
              </span>
              <button
                type="button"
                className="bl-story__stop"
                aria-label={t('stories.stop', 'Stop')}
                data-testid="story-stop"
                onClick={stopRecording}
                style={{ ['--ring' as string]: `${ring * 360}deg` }}
              />
            </>
          )}
          {state === 'stop' && (
            <>
              <button type="button" aria-label={t('stories.discard', 'Discard')} onClick={close}>
                <BlClose size={18} />
              </button>
              <button type="button" className="bl-button" data-testid="story-upload" onClick={upload}>
                <BlUpload size={16} /> {t('stories.upload', 'Post story')}
              </button>
            </>
          )}
        </div>
        {choosingScreen && (
          <div className="bl-story__choice" role="dialog" aria-label={t('stories.screenOptionsTitle', 'Screen Sharing Options')}>
            <h3>{t('stories.screenOptionsTitle', 'Screen Sharing Options')}</h3>
            <p>{t('stories.screenOptionsBody', 'Choose how you want to share your screen:')}</p>
            <ul>
              <li>{t('stories.shareRecordInfo', 'Start sharing and recording immediately')}</li>
              <li>{t('stories.shareOnlyInfo', 'Start sharing, record later when ready')}</li>
            </ul>
            <button
              type="button"
              className="bl-button"
              onClick={() => {
                setChoosingScreen(false);
                void startScreenCapture(true);
              }}
            >
              {t('stories.shareRecord', 'Share & Record')}
            </button>
            <button
              type="button"
              onClick={() => {
                setChoosingScreen(false);
                void startScreenCapture(false);
              }}
            >
              {t('stories.shareOnly', 'Share Only')}
            </button>
          </div>
        )}
      </Dialog.Content>
    </Dialog>
  );
}
