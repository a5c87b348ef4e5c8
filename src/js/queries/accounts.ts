import { gql } from '@apollo/client';

export const LOGIN = gql`
  mutation Login($email: String!, $password: String, $project: ID) {
    login(email: $email, password: $password, project: $project) {
      token
      user {
        team {
          url
        }
      }
    }
  }
`;

export const LOGOUT = gql`
  mutation Logout {
    logout
  }
`;

export const REFRESH_TOKEN = gql`
  mutation RefreshToken {
    refreshToken {
      token
    }
  }
`;

// A query despite its name: the service answers it without side effects.
export const CHECK_EMAIL = gql`
  query CheckEmailMutation($email: String!) {
    checkEmail(email: $email)
  }
`;

export const SET_USER_BASIC = gql`
  mutation SetUserBasic(
    $google: String
    $login: String
    $firstname: String
    $lastname: String
    $email: String
    $password: String
    $profileImg: String
    $project: ID
    $invited: ID
  ) {
    setUserBasic(
      google: $google
      login: $login
      firstname: $firstname
      lastname: $lastname
      email: $email
      password: $password
      profileImg: $profileImg
      project: $project
      invited: $invited
    ) {
      token
      user {
        id
        firstname
        lastname
        email
      }
    }
  }
`;

export const EDI_USER_BASIC = gql`
  mutation EdiUserBasic(
    $id: ID!
    $firstname: String!
    $lastname: String!
    $email: String!
    $password: String!
    $profileImg: String
  ) {
    ediUserBasic(
      id: $id
      firstname: $firstname
      lastname: $lastname
      email: $email
      password: $password
      profileImg: $profileImg
    ) {
      token
      user {
        id
      }
    }
  }
`;

export const VERIFY_ACCOUNT = gql`
  query VerifyAccount($email: String!, $token: String!) {
    verifyAccount(email: $email, token: $token) {
      token
      user {
        id
      }
    }
  }
`;

export const RESEND_EMAIL = gql`
  mutation ResendEmail($email: String!) {
    resendEmail(email: $email)
  }
`;

export const FORGOT_PASSWORD = gql`
  mutation ForgotPassword($email: String!) {
    forgotPassword(email: $email)
  }
`;

export const UPDATE_PASSWORD = gql`
  mutation UpdatePassword($email: String!, $password: String!, $token: String!) {
    updatePassword(email: $email, password: $password, token: $token) {
      token
      user {
        id
      }
    }
  }
`;

export const GET_USER_BASIC = gql`
  query GetUserBasic($id: ID!) {
    getUserBasic(id: $id) {
      id
      email
    }
  }
`;

export const GET_PROJECT_BASIC = gql`
  query GetProjectBasic($id: ID!) {
    getProjectBasic(id: $id) {
      id
      name
      logo
      color
    }
  }
`;

export const JOIN_PROJECT = gql`
  mutation JoinProject($project: ID!) {
    joinProject(project: $project) {
      id
    }
  }
`;

export const SET_IDBROWSER = gql`
  mutation SetIdbrowser($token: String) {
    setIdbrowser(token: $token)
  }
`;

export const REMOVE_ACCOUNT = gql`
  mutation RemoveAccount {
    removeAccount
  }
`;

// The referral widget's token for the signed-in user, signed by the platform: its secret
// never reaches the page.
export const GET_REFERRAL_TOKEN = gql`
  query GetReferralToken {
    getReferralToken
  }
`;
