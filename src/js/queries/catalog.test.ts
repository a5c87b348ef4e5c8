import {
  buildSchema,
  Kind,
  parse,
  visit,
  validate,
  type DocumentNode,
  type FieldNode,
  type OperationDefinitionNode,
} from 'graphql';
import { describe, expect, it } from 'vitest';
import schemaSdl from '../../../server/schema.graphql?raw';
import servedListing from '../../../server/served_root_fields.txt?raw';
import * as catalog from './index';

const schema = buildSchema(schemaSdl);

type Kind3 = 'query' | 'mutation' | 'subscription';

// Constant → [operation kind, operation name, root field]. These are the
// service's wire names and must not change.
const EXPECTED: Record<string, [Kind3, string, string]> = {
  LOGIN: ['mutation', 'Login', 'login'],
  LOGOUT: ['mutation', 'Logout', 'logout'],
  REFRESH_TOKEN: ['mutation', 'RefreshToken', 'refreshToken'],
  CHECK_EMAIL: ['query', 'CheckEmailMutation', 'checkEmail'],
  SET_USER_BASIC: ['mutation', 'SetUserBasic', 'setUserBasic'],
  EDI_USER_BASIC: ['mutation', 'EdiUserBasic', 'ediUserBasic'],
  VERIFY_ACCOUNT: ['query', 'VerifyAccount', 'verifyAccount'],
  GET_REFERRAL_TOKEN: ['query', 'GetReferralToken', 'getReferralToken'],
  RESEND_EMAIL: ['mutation', 'ResendEmail', 'resendEmail'],
  FORGOT_PASSWORD: ['mutation', 'ForgotPassword', 'forgotPassword'],
  UPDATE_PASSWORD: ['mutation', 'UpdatePassword', 'updatePassword'],
  GET_USER_BASIC: ['query', 'GetUserBasic', 'getUserBasic'],
  GET_PROJECT_BASIC: ['query', 'GetProjectBasic', 'getProjectBasic'],
  JOIN_PROJECT: ['mutation', 'JoinProject', 'joinProject'],
  SET_IDBROWSER: ['mutation', 'SetIdbrowser', 'setIdbrowser'],
  REMOVE_ACCOUNT: ['mutation', 'RemoveAccount', 'removeAccount'],
  GET_USER: ['query', 'GetUser', 'getUser'],
  GET_API_TOKEN: ['query', 'GetApiToken', 'getApiToken'],
  CREATE_API_TOKEN: ['mutation', 'CreateApiToken', 'createApiToken'],
  REVOKE_API_TOKEN: ['mutation', 'RevokeApiToken', 'revokeApiToken'],
  EDI_USER: ['mutation', 'EdiUser', 'ediUser'],
  EDI_USER_LANGUAGE: ['mutation', 'EdiUserLanguage', 'ediUserLanguage'],
  SET_SETTING: ['mutation', 'SetSetting', 'setSetting'],
  SUB_USER: ['subscription', 'SubUser', 'subUser'],
  GET_USERS: ['query', 'GetUsers', 'getUsers'],
  GET_TEAM: ['query', 'GetTeam', 'getTeam'],
  GET_TEAMS: ['query', 'GetTeams', 'getTeams'],
  SET_TEAM: ['mutation', 'SetTeam', 'setTeam'],
  UPDATE_TEAM: ['mutation', 'UpdateTeam', 'updateTeam'],
  ADD_USER_TEAM: ['mutation', 'AddUserTeam', 'addUserTeam'],
  REMOVE_USER_TEAM: ['mutation', 'RemoveUserTeam', 'removeUserTeam'],
  LEAVE_TEAM: ['mutation', 'LeaveTeam', 'leaveTeam'],
  CONFIGURE_WORKSPACE: ['mutation', 'ConfigureWorkspace', 'configureWorkspace'],
  SUB_TEAM: ['subscription', 'SubTeam', 'subTeam'],
  GET_TEAM_DATA: ['query', 'GetTeamData', 'getTeamData'],
  GET_REPORT: ['query', 'GetReport', 'getReport'],
  GET_REPORTS: ['query', 'GetReports', 'getReports'],
  GET_PROJECTS: ['query', 'GetProjects', 'getProjects'],
  SET_PROJECT: ['mutation', 'SetProject', 'setProject'],
  EDI_PROJECT: ['mutation', 'EdiProject', 'ediProject'],
  DEL_PROJECT: ['mutation', 'DelProject', 'delProject'],
  SUB_PROJECT: ['subscription', 'SubProject', 'subProject'],
  UPDATE_SPACE_POSITION: ['mutation', 'UpdateSpacePosition', 'updateSpacePosition'],
  GET_STATES_PROJECT: ['query', 'GetStatesProject', 'getStatesProject'],
  CREATE_STATE: ['mutation', 'CreateState', 'createState'],
  UPDATE_STATE: ['mutation', 'UpdateState', 'updateState'],
  DELETE_STATE: ['mutation', 'DeleteState', 'deleteState'],
  UPDATE_STATES: ['mutation', 'UpdateStates', 'updateStates'],
  GET_TASKS: ['query', 'GetTasksNew', 'getTasksNew'],
  GET_TASKS_CHAT: ['query', 'GetTasksChat', 'getTasksNew'],
  GET_TASK: ['query', 'GetTask', 'getTask'],
  SET_TASK: ['mutation', 'SetTask', 'setTask'],
  EDI_TASK: ['mutation', 'EdiTask', 'ediTask'],
  DEL_TASK: ['mutation', 'DelTask', 'delTask'],
  DUPLICATE_TASK: ['mutation', 'DuplicateTask', 'duplicateTask'],
  FOLLOW_TASK: ['mutation', 'FollowTask', 'followTask'],
  UNFOLLOW_TASK: ['mutation', 'UnfollowTask', 'unfollowTask'],
  SUB_TASK: ['subscription', 'SubTask', 'subTask'],
  UPDATE_SUBTASK_POSITION: ['mutation', 'UpdateSubtaskPosition', 'updateSubtaskPosition'],
  ADD_TIME_ENTRY: ['mutation', 'AddTimeEntry', 'addTimeEntry'],
  REMOVE_TIME_ENTRY: ['mutation', 'RemoveTimeEntry', 'removeTimeEntry'],
  GET_TAGS: ['query', 'GetTags', 'getTags'],
  SET_TAG: ['mutation', 'SetTag', 'setTag'],
  EDI_TAG: ['mutation', 'EdiTag', 'ediTag'],
  DEL_TAG: ['mutation', 'delTag', 'delTag'],
  LINK_GITHUB_PR: ['mutation', 'LinkGithubPR', 'linkGithubPR'],
  GET_PRIVATS: ['query', 'GetPrivats', 'getPrivats'],
  SUB_PRIVAT: ['subscription', 'SubPrivat', 'subPrivat'],
  GET_MESSAGES: ['query', 'GetMessages', 'getMessages'],
  SET_MESSAGE: ['mutation', 'SetMessage', 'setMessage'],
  EDI_MESSAGE: ['mutation', 'EdiMessage', 'ediMessage'],
  DEL_MESSAGE: ['mutation', 'DelMessage', 'delMessage'],
  SUB_MESSAGE: ['subscription', 'SubMessage', 'subMessage'],
  SET_REACTION: ['mutation', 'SetReaction', 'setReaction'],
  DEL_REACTION: ['mutation', 'DelReaction', 'delReaction'],
  SUB_REACTION: ['subscription', 'SubReaction', 'subReaction'],
  LAST_VIEWED: ['mutation', 'LastViewed', 'lastViewed'],
  GET_WALLS: ['query', 'GetWalls', 'getWalls'],
  GET_WALL: ['query', 'GetWall', 'getWall'],
  GET_WALL_PUBLIC: ['query', 'GetWorkspace', 'getWorkspace'],
  SET_WORKSPACE: ['mutation', 'SetWorkspace', 'setWorkspace'],
  EDI_WALL: ['mutation', 'UpdateWall', 'updateWall'],
  DEL_WORKSPACE: ['mutation', 'DelWorkspace', 'delWorkspace'],
  SUB_DOC: ['subscription', 'SubDoc', 'subDoc'],
  SIGNED_DOWNLOAD_PUBLIC_URL_DOC: ['query', 'SignedDownloadPublicURLDoc', 'signedDownloadPublicURLDoc'],
  SIGNED_UPLOAD_URL_QUERY: ['query', 'SignedUploadURL', 'signedUploadURL'],
  SIGNED_DOWNLOAD_PUBLIC_URL_QUERY: ['query', 'SignedDownloadPublicURL', 'signedDownloadPublicURL'],
  GET_FILE: ['query', 'GetFile', 'getFile'],
  GET_FILES: ['query', 'GetFiles', 'getFiles'],
  SET_FILE: ['mutation', 'SetFile', 'setFile'],
  EDI_FILE: ['mutation', 'EdiFile', 'ediFile'],
  DEL_FILE: ['mutation', 'DelFileMutation', 'delFile'],
  SUB_FILE: ['subscription', 'SubFile', 'subFile'],
  GET_FOLDER: ['query', 'GetFolder', 'getFolder'],
  GET_FOLDERS: ['query', 'GetFolders', 'getFolders'],
  SET_FOLDER: ['mutation', 'SetFolder', 'setFolder'],
  EDI_FOLDER: ['mutation', 'EdiFolder', 'ediFolder'],
  DEL_FOLDER: ['mutation', 'DelFolder', 'delFolder'],
  SUB_FOLDER: ['subscription', 'SubFolder', 'subFolder'],
  PICS_QUERY: ['query', 'SuggestPics', 'suggestPics'],
  GET_MEETINGROOMS: ['query', 'GetMeetingrooms', 'getMeetingrooms'],
  GET_MEETINGROOM: ['query', 'GetMeetingroom', 'getMeetingroom'],
  INITIATE_MEETINGROOM: ['mutation', 'InitiateMeetingroom', 'initiateMeetingroom'],
  GET_INVITED: ['query', 'GetInvited', 'getInvited'],
  SET_INVITED: ['mutation', 'SetInvited', 'setInvited'],
  EDI_INVITED: ['mutation', 'EdiInvited', 'ediInvited'],
  SUB_INVITED: ['subscription', 'SubInvited', 'subInvited'],
  GET_VIDEOCALLS: ['query', 'GetVideocalls', 'getVideocalls'],
  JOIN_VIDEOCALL: ['mutation', 'JoinVideocall', 'joinVideocall'],
  LEAVE_VIDEOCALL: ['mutation', 'LeaveVideocall', 'leaveVideocall'],
  SUB_VIDEOCALL: ['subscription', 'SubVideocall', 'subVideocall'],
  GET_EVENT: ['query', 'GetEvent', 'getEvent'],
  GET_EVENTS: ['query', 'GetEvents', 'getEvents'],
  SET_EVENT: ['mutation', 'SetEvent', 'setEvent'],
  EDI_EVENT: ['mutation', 'ediEvent', 'ediEvent'],
  DEL_EVENT: ['mutation', 'DelEvent', 'delEvent'],
  SUB_EVENT: ['subscription', 'SubEvent', 'subEvent'],
  GET_EVENTS_CALENDAR: ['query', 'GetEventsCalendar', 'getEventsCalendar'],
  GET_EVENTS_TASKS: ['query', 'GetEventsTasks', 'getEventsTasks'],
  GET_CALENDARS: ['query', 'GetCalendars', 'getCalendars'],
  GET_CALENDAR_ACCOUNTS: ['query', 'GetCalendarAccounts', 'getCalendarAccounts'],
  SET_FEATURE_CALENDAR: ['mutation', 'SyncFeatureCalendar', 'syncFeatureCalendar'],
  SELECT_CALENDAR: ['mutation', 'SelectCalendar', 'selectCalendar'],
  REMOVE_CALENDAR_ACCOUNT: ['mutation', 'RemoveCalendarAccount', 'removeCalendarAccount'],
  GET_CALENDAR_FEED: ['query', 'GetCalendarFeed', 'getCalendarFeed'],
  RENEW_CALENDAR_FEED: ['mutation', 'RenewCalendarFeed', 'renewCalendarFeed'],
  REVOKE_CALENDAR_FEED: ['mutation', 'RevokeCalendarFeed', 'revokeCalendarFeed'],
  GET_NOTIFICATIONS: ['query', 'GetNotifications', 'getNotifications'],
  SUB_NOTIFICATION: ['subscription', 'SubNotification', 'subNotification'],
  READ_NOTIFICATION: ['mutation', 'ReadNotifications', 'readNotifications'],
  MARK_NOTIFICATION: ['mutation', 'MarkNotification', 'markNotification'],
  GET_SEARCH: ['query', 'GetSearch', 'getSearch'],
  GET_AI_CONVERSATIONS: ['query', 'GetAiConversations', 'getAiConversations'],
  SET_AI_CONVERSATION: ['mutation', 'SetAiConversation', 'setAiConversation'],
  DEL_AI_CONVERSATION: ['mutation', 'DelAiConversation', 'delAiConversation'],
  GET_AI_MESSAGES: ['query', 'GetAiMessages', 'getAiMessages'],
  SET_AI_MESSAGE: ['mutation', 'SetAiMessage', 'setAiMessage'],
  START_SPEECH_SESSION: ['mutation', 'StartSpeechSession', 'startSpeechSession'],
  SEND_AUDIO_CHUNK: ['mutation', 'SendAudioChunk', 'sendAudioChunk'],
  END_SPEECH_SESSION: ['mutation', 'EndSpeechSession', 'endSpeechSession'],
  SUB_SPEECH_TRANSCRIPTION: ['subscription', 'SpeechTranscription', 'speechTranscription'],
  GET_GITHUB_INSTALLATIONS: ['query', 'GetGithubInstallations', 'getGithubInstallations'],
  UPDATE_GITHUB_SYNC_SETTINGS: ['mutation', 'UpdateGithubInstallationSettings', 'updateGithubInstallationSettings'],
  DISCONNECT_GITHUB_INSTALLATION: ['mutation', 'DisconnectGithubInstallation', 'disconnectGithubInstallation'],
  SUB_GITHUB_INSTALLATION: ['subscription', 'SubGithubInstallation', 'subGithubInstallation'],
  GET_PUSH_PUBLIC_KEY: ['query', 'GetPushPublicKey', 'getPushPublicKey'],
};

// Operations of areas the service does not answer yet: their root fields answer "Not
// implemented", so the screens that send them cannot work. Each entry leaves this list when
// its area is built; an operation the service answers must not stay on it.
// Rows by area read better than one name a line.
// prettier-ignore
const NOT_YET_SERVED = new Set<string>([
  // GitHub integration.
  'GET_GITHUB_INSTALLATIONS', 'UPDATE_GITHUB_SYNC_SETTINGS', 'DISCONNECT_GITHUB_INSTALLATION',
]);

// "<Type>.<field>" → whether the service answers it, from the listing the service's own test
// keeps in step with its resolvers.
const served = new Map(
  servedListing
    .split('\n')
    .filter((line) => line.trim() !== '' && !line.startsWith('#'))
    .map((line): [string, boolean] => {
      const [field, state] = line.trim().split(/\s+/);
      return [field, state === 'served'];
    }),
);

function isDocument(value: unknown): value is DocumentNode {
  return typeof value === 'object' && value !== null && (value as { kind?: unknown }).kind === Kind.DOCUMENT;
}

const documents = Object.entries(catalog).filter((entry): entry is [string, DocumentNode] => isDocument(entry[1]));

function operationOf(doc: DocumentNode): OperationDefinitionNode {
  const ops = doc.definitions.filter((d): d is OperationDefinitionNode => d.kind === Kind.OPERATION_DEFINITION);
  expect(ops).toHaveLength(1);
  return ops[0];
}

function rootFieldOf(op: OperationDefinitionNode): FieldNode {
  const fields = op.selectionSet.selections.filter((s): s is FieldNode => s.kind === Kind.FIELD);
  expect(fields).toHaveLength(1);
  return fields[0];
}

describe('service schema', () => {
  // The service's own engine reads this file, so it stays within plain SDL.
  it('uses only type, input, enum, scalar, interface, union and schema definitions', () => {
    const allowed = new Set<string>([
      Kind.SCHEMA_DEFINITION,
      Kind.OBJECT_TYPE_DEFINITION,
      Kind.INPUT_OBJECT_TYPE_DEFINITION,
      Kind.ENUM_TYPE_DEFINITION,
      Kind.SCALAR_TYPE_DEFINITION,
      Kind.INTERFACE_TYPE_DEFINITION,
      Kind.UNION_TYPE_DEFINITION,
    ]);
    const sdl = parse(schemaSdl);
    expect(sdl.definitions.map((d) => d.kind).filter((kind) => !allowed.has(kind))).toEqual([]);
    const directives: string[] = [];
    visit(sdl, { Directive: (node) => void directives.push(node.name.value) });
    expect(directives).toEqual([]);
  });
});

describe('operation catalog', () => {
  it('exports every listed operation and nothing unlisted', () => {
    const exported = documents.map(([name]) => name).sort();
    expect(exported).toEqual(Object.keys(EXPECTED).sort());
  });

  it.each(documents)('%s is valid against the service schema', (_name, doc) => {
    const errors = validate(schema, doc).map((e) => e.message);
    expect(errors).toEqual([]);
  });

  it.each(documents)('%s has its fixed kind, operation name and root field', (name, doc) => {
    const op = operationOf(doc);
    const [kind, operationName, rootField] = EXPECTED[name];
    expect([op.operation, op.name?.value, rootFieldOf(op).name.value]).toEqual([kind, operationName, rootField]);
  });

  it.each(documents)('%s passes each variable to the root argument of the same name', (_name, doc) => {
    const op = operationOf(doc);
    const root = rootFieldOf(op);
    const declared = (op.variableDefinitions ?? []).map((v) => v.variable.name.value).sort();
    const passed = (root.arguments ?? [])
      .filter((arg) => arg.value.kind === Kind.VARIABLE)
      .map((arg) => {
        expect(arg.value.kind === Kind.VARIABLE && arg.value.name.value).toBe(arg.name.value);
        return arg.name.value;
      })
      .sort();
    expect(passed).toEqual(declared);
  });

  it('lists every root field of the schema in the service listing', () => {
    const roots = [schema.getQueryType(), schema.getMutationType(), schema.getSubscriptionType()];
    const fields = roots.flatMap((type) => (type ? Object.keys(type.getFields()).map((field) => `${type.name}.${field}`) : []));
    expect([...served.keys()].sort()).toEqual(fields.sort());
  });

  it.each(documents)('%s selects only root fields the service answers, unless listed as not yet served', (name, doc) => {
    const op = operationOf(doc);
    const root = schema.getRootType(op.operation);
    const unserved = op.selectionSet.selections
      .filter((s): s is FieldNode => s.kind === Kind.FIELD && !s.name.value.startsWith('__'))
      .map((s) => `${root?.name}.${s.name.value}`)
      .filter((field) => served.get(field) !== true);
    if (NOT_YET_SERVED.has(name)) {
      expect(unserved, `${name} is answered now: take it off NOT_YET_SERVED`).not.toEqual([]);
    } else {
      expect(unserved, `${name} would be answered "Not implemented"`).toEqual([]);
    }
  });

  it('lists only catalogue operations as not yet served', () => {
    const names = new Set(documents.map(([name]) => name));
    expect([...NOT_YET_SERVED].filter((name) => !names.has(name))).toEqual([]);
  });

  it('gives every operation a unique name', () => {
    const names = documents.map(([, doc]) => operationOf(doc).name?.value);
    expect(new Set(names).size).toBe(names.length);
  });

  it('asks the chat list of tasks with the fixed onlyChat argument', () => {
    const root = rootFieldOf(operationOf(catalog.GET_TASKS_CHAT));
    expect(root.arguments?.map((a) => [a.name.value, a.value])).toEqual([
      ['onlyChat', expect.objectContaining({ kind: Kind.BOOLEAN, value: true })],
    ]);
  });
});
