import { gql } from '@apollo/client';
import { githubLinkData, tagData, taskDetailData, taskListData, trackingTimeData } from './fragments';

export const GET_STATES_PROJECT = gql`
  query GetStatesProject($project: ID) {
    getStatesProject(project: $project) {
      id
      position
      icon
      value
    }
  }
`;

export const CREATE_STATE = gql`
  mutation CreateState($value: String, $position: Int, $project: ID) {
    createState(value: $value, position: $position, project: $project) {
      id
      value
      position
      icon
    }
  }
`;

export const UPDATE_STATE = gql`
  mutation UpdateState($state: ID!, $position: Int, $icon: Int, $value: String) {
    updateState(state: $state, position: $position, icon: $icon, value: $value) {
      id
      value
      position
      icon
    }
  }
`;

export const DELETE_STATE = gql`
  mutation DeleteState($state: ID!) {
    deleteState(state: $state) {
      id
      value
      position
      icon
    }
  }
`;

export const UPDATE_STATES = gql`
  mutation UpdateStates($ids: [ID], $positions: [Int]) {
    updateStates(ids: $ids, positions: $positions)
  }
`;

export const GET_TASKS = gql`
  query GetTasksNew(
    $project: ID
    $stateProject: ID
    $assignees: [ID]
    $duedate: String
    $first: Int
    $skip: Int
    $sort: String
    $sortDirection: String
  ) {
    getTasksNew(
      project: $project
      stateProject: $stateProject
      assignees: $assignees
      duedate: $duedate
      first: $first
      skip: $skip
      sort: $sort
      sortDirection: $sortDirection
    ) {
      ${taskListData}
    }
  }
`;

// Same root field as GET_TASKS; the fixed onlyChat argument keeps its cache
// entry apart from the board lists.
export const GET_TASKS_CHAT = gql`
  query GetTasksChat {
    getTasksNew(onlyChat: true) {
      id
      name
      cover
      color
      unread
      updated
      lastMessage
      createdAt
      stateProject {
        icon
      }
      project {
        id
      }
    }
  }
`;

export const GET_TASK = gql`
  query GetTask($id: ID!) {
    getTask(id: $id) {
      ${taskDetailData}
    }
  }
`;

export const SET_TASK = gql`
  mutation SetTask(
    $id: ID
    $stateProject: ID
    $name: String!
    $yjsState: Uint8Array
    $project: ID
    $color: String
    $sprint: ID
    $users: [ID!]
    $logo: String
    $cover: String
    $length: LengthInput
    $files: [ID]
    $deadline: DateTime
    $priority: Int
    $tags: [ID]
    $parentTask: ID
    $positionSection: Float
    $positionAsignee: Float
    $positionDuedate: Float
    $recurrentFrequency: String
    $recurrentAmount: Int
  ) {
    setTask(
      id: $id
      stateProject: $stateProject
      name: $name
      yjsState: $yjsState
      project: $project
      color: $color
      sprint: $sprint
      users: $users
      logo: $logo
      cover: $cover
      length: $length
      files: $files
      deadline: $deadline
      priority: $priority
      tags: $tags
      parentTask: $parentTask
      positionSection: $positionSection
      positionAsignee: $positionAsignee
      positionDuedate: $positionDuedate
      recurrentFrequency: $recurrentFrequency
      recurrentAmount: $recurrentAmount
    ) {
      ${taskListData}
    }
  }
`;

export const EDI_TASK = gql`
  mutation EdiTask(
    $id: ID!
    $stateProject: ID
    $name: String
    $color: String
    $project: ID
    $newproject: ID
    $users: [ID]
    $logo: String
    $cover: String
    $length: LengthInput
    $deadline: DateTime
    $priority: Int
    $positionSection: Float
    $positionAsignee: Float
    $positionDuedate: Float
    $files: [ID]
    $tags: [ID]
    $sprint: ID
    $parentTask: ID
    $recurrentFrequency: String
    $recurrentAmount: Int
  ) {
    ediTask(
      id: $id
      stateProject: $stateProject
      name: $name
      color: $color
      project: $project
      newproject: $newproject
      users: $users
      logo: $logo
      cover: $cover
      length: $length
      deadline: $deadline
      priority: $priority
      positionSection: $positionSection
      positionAsignee: $positionAsignee
      positionDuedate: $positionDuedate
      files: $files
      tags: $tags
      sprint: $sprint
      parentTask: $parentTask
      recurrentFrequency: $recurrentFrequency
      recurrentAmount: $recurrentAmount
    ) {
      ${taskListData}
    }
  }
`;

export const DEL_TASK = gql`
  mutation DelTask($task: ID!, $delSubtasks: Boolean) {
    delTask(task: $task, delSubtasks: $delSubtasks) {
      id
    }
  }
`;

export const DUPLICATE_TASK = gql`
  mutation DuplicateTask($id: ID, $task: ID!) {
    duplicateTask(id: $id, task: $task) {
      ${taskListData}
    }
  }
`;

export const FOLLOW_TASK = gql`
  mutation FollowTask($task: ID!) {
    followTask(task: $task) {
      ${taskListData}
    }
  }
`;

export const UNFOLLOW_TASK = gql`
  mutation UnfollowTask($task: ID!) {
    unfollowTask(task: $task) {
      ${taskListData}
    }
  }
`;

export const SUB_TASK = gql`
  subscription SubTask($team: ID!) {
    subTask(team: $team) {
      ${taskListData}
    }
  }
`;

export const UPDATE_SUBTASK_POSITION = gql`
  mutation UpdateSubtaskPosition($task: ID!, $position: Float!) {
    updateSubtaskPosition(task: $task, position: $position)
  }
`;

export const ADD_TIME_ENTRY = gql`
  mutation AddTimeEntry(
    $task: ID!
    $duration: Int!
    $description: String
    $startTime: DateTime!
    $id: ID!
  ) {
    addTimeEntry(
      task: $task
      duration: $duration
      description: $description
      startTime: $startTime
      id: $id
    ) {
      ${trackingTimeData}
    }
  }
`;

export const REMOVE_TIME_ENTRY = gql`
  mutation RemoveTimeEntry($id: ID!) {
    removeTimeEntry(id: $id) {
      id
    }
  }
`;

export const GET_TAGS = gql`
  query GetTags($project: ID) {
    getTags(project: $project) {
      ${tagData}
    }
  }
`;

export const SET_TAG = gql`
  mutation SetTag($name: String!, $project: ID!, $isSprint: Boolean, $color: String) {
    setTag(name: $name, project: $project, isSprint: $isSprint, color: $color) {
      ${tagData}
    }
  }
`;

export const EDI_TAG = gql`
  mutation EdiTag($id: ID!, $name: String, $isSprint: Boolean, $color: String, $tasks: [ID]) {
    ediTag(id: $id, name: $name, isSprint: $isSprint, color: $color, tasks: $tasks) {
      ${tagData}
    }
  }
`;

// The operation name is lower case on the wire; the service matches it as is.
export const DEL_TAG = gql`
  mutation delTag($id: ID!) {
    delTag(id: $id) {
      ${tagData}
    }
  }
`;

export const LINK_GITHUB_PR = gql`
  mutation LinkGithubPR($taskId: ID!, $prUrl: String!) {
    linkGithubPR(taskId: $taskId, prUrl: $prUrl) {
      ${githubLinkData}
    }
  }
`;
