export { useSpeechToText, CHUNK_SEND_INTERVAL, type SpeechToTextState, type SpeechToTextOptions } from './use-speech-to-text';
export { insertSpeechSegmentIntoEditor, type SpeechEditor } from './insert-segment';
export { useEditorDictation, type DictationTarget } from './use-editor-dictation';
