import { gql } from '@apollo/client';
import { meetingroomData, videocallData } from './fragments';

export const GET_MEETINGROOMS = gql`
  query GetMeetingrooms {
    getMeetingrooms {
      ${meetingroomData}
    }
  }
`;

export const GET_MEETINGROOM = gql`
  query GetMeetingroom($meetingroom: ID!) {
    getMeetingroom(meetingroom: $meetingroom) {
      id
      team {
        id
      }
    }
  }
`;

export const INITIATE_MEETINGROOM = gql`
  mutation InitiateMeetingroom($id: ID!, $project: ID!) {
    initiateMeetingroom(id: $id, project: $project) {
      ${meetingroomData}
    }
  }
`;

const invitedFields = `
  id
  name
  state
  createdAt
`;

export const GET_INVITED = gql`
  query GetInvited($meetingroom: ID!) {
    getInvited(meetingroom: $meetingroom) {
      ${invitedFields}
    }
  }
`;

export const SET_INVITED = gql`
  mutation SetInvited($meetingroom: ID!, $name: String!) {
    setInvited(meetingroom: $meetingroom, name: $name) {
      ${invitedFields}
    }
  }
`;

export const EDI_INVITED = gql`
  mutation EdiInvited($id: ID!, $state: String!) {
    ediInvited(id: $id, state: $state) {
      ${invitedFields}
    }
  }
`;

export const SUB_INVITED = gql`
  subscription SubInvited($meetingroom: ID!) {
    subInvited(meetingroom: $meetingroom) {
      ${invitedFields}
    }
  }
`;

export const GET_VIDEOCALLS = gql`
  query GetVideocalls {
    getVideocalls {
      ${videocallData}
    }
  }
`;

export const JOIN_VIDEOCALL = gql`
  mutation JoinVideocall(
    $privat: ID
    $project: ID
    $task: ID
    $meetingroom: ID
    $videocall: ID
    $externalUserName: String
  ) {
    joinVideocall(
      privat: $privat
      project: $project
      task: $task
      meetingroom: $meetingroom
      videocall: $videocall
      externalUserName: $externalUserName
    ) {
      ${videocallData}
    }
  }
`;

export const LEAVE_VIDEOCALL = gql`
  mutation LeaveVideocall($videocall: ID!) {
    leaveVideocall(videocall: $videocall) {
      ${videocallData}
    }
  }
`;

export const SUB_VIDEOCALL = gql`
  subscription SubVideocall {
    subVideocall {
      ${videocallData}
    }
  }
`;
