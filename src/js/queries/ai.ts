import { gql } from '@apollo/client';

import { aiConversationData, aiMessageData } from './fragments';

export const GET_AI_CONVERSATIONS = gql`
  query GetAiConversations {
    getAiConversations {
      ${aiConversationData}
    }
  }
`;

export const SET_AI_CONVERSATION = gql`
  mutation SetAiConversation($type: String) {
    setAiConversation(type: $type) {
      ${aiConversationData}
    }
  }
`;

export const DEL_AI_CONVERSATION = gql`
  mutation DelAiConversation($id: ID!) {
    delAiConversation(id: $id) {
      ${aiConversationData}
    }
  }
`;

export const GET_AI_MESSAGES = gql`
  query GetAiMessages($aiconversation: ID!) {
    getAiMessages(aiconversation: $aiconversation) {
      ${aiMessageData}
    }
  }
`;

export const SET_AI_MESSAGE = gql`
  mutation SetAiMessage(
    $aiconversation: ID
    $body: String
    $type: String
    $persona: String
    $tone: String
  ) {
    setAiMessage(
      aiconversation: $aiconversation
      body: $body
      type: $type
      persona: $persona
      tone: $tone
    ) {
      ${aiMessageData}
    }
  }
`;

export const START_SPEECH_SESSION = gql`
  mutation StartSpeechSession($sessionId: ID!) {
    startSpeechSession(sessionId: $sessionId) {
      sessionId
    }
  }
`;

export const SEND_AUDIO_CHUNK = gql`
  mutation SendAudioChunk($sessionId: ID!, $chunk: String!) {
    sendAudioChunk(sessionId: $sessionId, chunk: $chunk)
  }
`;

export const END_SPEECH_SESSION = gql`
  mutation EndSpeechSession($sessionId: ID!) {
    endSpeechSession(sessionId: $sessionId) {
      finalTranscript
    }
  }
`;

export const SUB_SPEECH_TRANSCRIPTION = gql`
  subscription SpeechTranscription($sessionId: ID!) {
    speechTranscription(sessionId: $sessionId) {
      text
      isFinal
    }
  }
`;
