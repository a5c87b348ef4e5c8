import { gql } from '@apollo/client';
import { notificationData } from './fragments';

export const GET_NOTIFICATIONS = gql`
  query GetNotifications($project: ID, $first: Int, $after: Int) {
    getNotifications(project: $project, first: $first, after: $after) {
      ${notificationData}
    }
  }
`;

export const SUB_NOTIFICATION = gql`
  subscription SubNotification {
    subNotification {
      ${notificationData}
    }
  }
`;

export const GET_PUSH_PUBLIC_KEY = gql`
  query GetPushPublicKey {
    getPushPublicKey
  }
`;

export const READ_NOTIFICATION = gql`
  mutation ReadNotifications {
    readNotifications
  }
`;

export const MARK_NOTIFICATION = gql`
  mutation MarkNotification($notification: ID) {
    markNotification(notification: $notification) {
      ${notificationData}
    }
  }
`;

export const GET_SEARCH = gql`
  query GetSearch($text: String, $filter: String, $startdate: DateTime, $enddate: DateTime, $space: ID) {
    getSearch(text: $text, filter: $filter, startdate: $startdate, enddate: $enddate, space: $space) {
      id
      type
      logo
      color
      title
      emoji
      createdAt
      description
      project
      projectTitle
      projectLogo
      projectColor
      messageId
      messageType
      link
    }
  }
`;
