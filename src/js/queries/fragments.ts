// Selection groups: field lists spliced verbatim into the documents that
// name them. They are plain text rather than GraphQL fragments so every
// document the client sends carries its full selection inline.

export const userData = `
  id
  email
  language
  theme
  settings {
    id
    name
    active
  }
  firstname
  lastname
  role
  profileImg
  logged
  login
  createdAt
  deviceId
  onboardingChecklist {
    learnBasics
    inviteTeam
    joinCommunity
    checkoutAiAgents
    askAiForHelp
    downloadApp
    personalizePlatform
    dismissed
  }
`;

export const teamData = `
  id
  logo
  url
  name
  ambientAnswers
  brainMention
  reportsAi
  onboarding {
    role
    teamSize
    workType
    currentTools
    interestedFeatures
    setupWorkspace
    configureWorkspace
    initialModal
    createdAt
    updatedAt
  }
  users {
    id
  }
  createdAt
`;

export const projectData = `
  id
  name
  isPersonal
  logo
  color
  position
  updated
  unread
  lastMessage
  createdAt
  users {
    id
    isAuth
  }
`;

export const privatsData = `
  id
  logo
  name
  lastMessage
  updated
  unread
  users {
    id
  }
`;

export const taskListData = `
  id
  idCode
  name
  color
  positionSection
  positionDuedate
  positionAsignee
  userPosition
  updatedAt
  deadline
  parentTask {
    id
    name
  }
  sprint {
    id
  }
  tags {
    id
  }
  priority
  stateProject {
    id
    icon
    value
  }
  files {
    id
  }
  users {
    id
  }
  followers {
    id
  }
  project {
    id
  }
  completedAt
  recurrentFrequency
  recurrentAmount
  createdAt
`;

// What the task view shows beyond a board card: the cover, the estimate, the recorded time, the
// linked pull requests and the attachments in full. Only the one task on screen is asked for it.
export const githubLinkData = `
  id
  type
  githubId
  number
  title
  url
  branch
  state
  metadata
  createdAt
`;

export const taskDetailData = `
  ${taskListData}
  cover
  length {
    minutes
    hours
    days
    weeks
  }
  totalTrackedTime
  trackingTimes {
    id
    duration
    startTime
    description
    createdAt
    user {
      id
      firstname
      lastname
      profileImg
    }
  }
  githubLinks {
    ${githubLinkData}
  }
  files {
    id
    name
    type
    size
    location
    category
    createdAt
    author {
      id
      profileImg
      firstname
      lastname
    }
  }
`;

export const trackingTimeData = `
  id
  duration
  startTime
  description
  createdAt
  user {
    id
  }
`;

export const tagData = `
  id
  name
  color
  isSprint
`;

export const messageData = `
  id
  body
  type
  author {
    id
  }
  file {
    id
    name
    base64
    duration
    createdAt
    location
    size
    type
  }
  createdAt
  privat {
    id
  }
  project {
    id
  }
  task {
    id
    logo
    name
    color
  }
  meetingroom {
    id
  }
  entities {
    id
    type
    idMention
    start
    end
    label
  }
  reactions {
    id
    emoji
    user {
      id
    }
  }
  parent {
    id
    body
    author {
      id
    }
  }
  replies {
    id
    createdAt
  }
`;

export const reactionData = `
  id
  emoji
  createdAt
  user {
    id
  }
  message {
    id
  }
`;

export const docData = `
  id
  title
  emoji
  cover
  shared
  description
  folder {
    id
  }
  project {
    id
  }
  updatedAt
`;

export const fileData = `
  id
  name
  type
  shared
  size
  url
  base64
  duration
  location
  category
  folder {
    id
  }
  author {
    id
  }
  project {
    id
  }
  privat {
    id
  }
  task {
    id
  }
  createdAt
`;

export const folderData = `
  id
  type
  name
  upfolder {
    id
  }
  project {
    id
  }
`;

export const meetingroomData = `
  id
  name
  author {
    id
  }
  lastMessage
  updated
  unread
  createdAt
  updatedAt
`;

export const videocallData = `
  id
  name
  createdAt
  updatedAt
  finishedAt
  meetingroom {
    id
  }
  project {
    id
  }
  task {
    id
  }
  privat {
    id
  }
  meeting {
    meetingId
    externalMeetingId
    mediaRegion
    mediaPlacement {
      audioHostUrl
      screenDataUrl
      screenSharingUrl
      screenViewingUrl
      signalingUrl
      turnControlUrl
    }
  }
  attendee {
    attendeeId
    joinToken
    externalUserId
  }
  users {
    id
  }
`;

export const eventData = `
  id
  title
  description
  startDate
  endDate
  type
  recurring
  meet {
    id
  }
  author {
    id
  }
  usersInvited {
    id
  }
  usersAccepted {
    id
  }
  usersRejected {
    id
  }
`;

export const notificationData = `
  id
  type
  description
  read
  marked
  author {
    id
  }
  project {
    id
  }
  privat {
    id
  }
  task {
    id
    name
  }
  meetingroom {
    id
  }
  file {
    id
    name
  }
  doc {
    id
    title
    folder {
      id
    }
  }
  event {
    ${eventData}
  }
  createdAt
`;

export const aiConversationData = `
  id
  name
  type
  createdAt
  lastMessage
`;

export const aiMessageData = `
  id
  body
  type
  createdAt
`;
