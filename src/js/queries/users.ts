import { gql } from '@apollo/client';
import { teamData, userData } from './fragments';

export const GET_USER = gql`
  query GetUser {
    getUser {
      ${userData}
    }
  }
`;

export const EDI_USER = gql`
  mutation EdiUser(
    $id: ID!
    $resume: FileInput
    $rate: Int
    $firstname: String
    $lastname: String
    $description: String
    $email: String
    $password: String
    $profileImg: String
    $role: String
    $project: ID
    $theme: String
    $onboardingChecklist: OnboardingChecklistInput
  ) {
    ediUser(
      id: $id
      resume: $resume
      rate: $rate
      firstname: $firstname
      lastname: $lastname
      description: $description
      email: $email
      password: $password
      profileImg: $profileImg
      role: $role
      project: $project
      theme: $theme
      onboardingChecklist: $onboardingChecklist
    ) {
      ${userData}
    }
  }
`;

export const EDI_USER_LANGUAGE = gql`
  mutation EdiUserLanguage($id: ID!, $language: String, $type: String) {
    ediUserLanguage(id: $id, language: $language, type: $type) {
      id
    }
  }
`;

// The personal API token: the token itself comes back once, from CREATE_API_TOKEN.
export const GET_API_TOKEN = gql`
  query GetApiToken {
    getApiToken {
      createdAt
      lastUsedAt
    }
  }
`;

export const CREATE_API_TOKEN = gql`
  mutation CreateApiToken {
    createApiToken {
      token
      apiToken {
        createdAt
        lastUsedAt
      }
    }
  }
`;

export const REVOKE_API_TOKEN = gql`
  mutation RevokeApiToken {
    revokeApiToken
  }
`;

export const SET_SETTING = gql`
  mutation SetSetting($id: ID, $name: String!, $active: Boolean!, $type: String) {
    setSetting(id: $id, name: $name, active: $active, type: $type) {
      id
      name
      active
    }
  }
`;

export const SUB_USER = gql`
  subscription SubUser($team: ID!) {
    subUser(team: $team) {
      ${userData}
    }
  }
`;

export const GET_USERS = gql`
  query GetUsers($project: ID, $task: ID, $auth: Boolean) {
    getUsers(project: $project, task: $task, auth: $auth) {
      id
      firstname
      lastname
      profileImg
      email
      isAuth
    }
  }
`;

export const GET_TEAM = gql`
  query GetTeam {
    getTeam {
      ${teamData}
    }
  }
`;

export const GET_TEAMS = gql`
  query GetTeams {
    getTeams {
      ${teamData}
    }
  }
`;

export const SET_TEAM = gql`
  mutation SetTeam($name: String, $logo: String) {
    setTeam(name: $name, logo: $logo) {
      ${teamData}
    }
  }
`;

export const UPDATE_TEAM = gql`
  mutation UpdateTeam(
    $team: ID!
    $logo: String
    $url: String
    $user: ID
    $kick: ID
    $name: String
    $type: String
    $ambientAnswers: Boolean
    $brainMention: Boolean
    $reportsAi: Boolean
  ) {
    updateTeam(
      team: $team
      logo: $logo
      url: $url
      user: $user
      kick: $kick
      name: $name
      type: $type
      ambientAnswers: $ambientAnswers
      brainMention: $brainMention
      reportsAi: $reportsAi
    ) {
      ${teamData}
    }
  }
`;

export const ADD_USER_TEAM = gql`
  mutation AddUserTeam($text: String, $email: String, $id: ID, $type: String) {
    addUserTeam(text: $text, email: $email, id: $id, type: $type) {
      ${teamData}
    }
  }
`;

export const REMOVE_USER_TEAM = gql`
  mutation RemoveUserTeam($user: ID!, $team: ID!) {
    removeUserTeam(user: $user, team: $team) {
      ${teamData}
    }
  }
`;

export const LEAVE_TEAM = gql`
  mutation LeaveTeam($team: ID!) {
    leaveTeam(team: $team) {
      ${teamData}
    }
  }
`;

export const CONFIGURE_WORKSPACE = gql`
  mutation ConfigureWorkspace($team: ID!, $onboarding: TeamOnboardingInput!) {
    configureWorkspace(team: $team, onboarding: $onboarding) {
      ${teamData}
    }
  }
`;

export const SUB_TEAM = gql`
  subscription SubTeam($user: ID!) {
    subTeam(user: $user) {
      ${teamData}
    }
  }
`;

export const GET_TEAM_DATA = gql`
  query GetTeamData($file: ID, $doc: ID, $meetingroom: ID) {
    getTeamData(file: $file, doc: $doc, meetingroom: $meetingroom) {
      logo
      name
    }
  }
`;

export const GET_REPORT = gql`
  query GetReport($projects: [ID], $startdate: String, $enddate: String) {
    getReport(projects: $projects, startdate: $startdate, enddate: $enddate) {
      teamTasks {
        id
        author {
          id
        }
        users {
          id
        }
        deadline
        createdAt
        updatedAt
        stateProject {
          id
          position
          icon
          value
        }
      }
    }
  }
`;

export const GET_REPORTS = gql`
  query GetReports($project: ID, $date: String) {
    getReports(project: $project, date: $date) {
      id
      content
      space {
        id
        name
        logo
        color
      }
      dateStart
      dateEnd
    }
  }
`;
