// 5,000 tasks of one space spread over five columns, as the service would list them.
export const SPACE_ID = 'b0000000000000000000000a';
export const STATES = ['Backlog', 'Todo', 'Doing', 'Review', 'Completed'].map((value, index) => ({
  __typename: 'StateType' as const,
  id: `s${index}`,
  value,
  position: index + 1,
  icon: [1, 3, 2, 5, 4][index],
}));
export const USERS = Array.from({ length: 8 }, (_, index) => ({
  __typename: 'User' as const,
  id: `u${index}`,
  firstname: `User${index}`,
  lastname: 'Bench',
  profileImg: null,
  email: `user${index}@example.com`,
  isAuth: true,
}));
export const SPACE = {
  __typename: 'Project' as const,
  id: SPACE_ID,
  name: 'Benchmark',
  isPersonal: false,
  logo: null,
  color: null,
  position: 1,
  updated: null,
  unread: 0,
  lastMessage: null,
  createdAt: null,
  users: USERS.map((user) => ({ __typename: 'User' as const, id: user.id, isAuth: true })),
};

export const TASK_COUNT = 5000;

function task(index: number) {
  const state = STATES[index % STATES.length];
  const day = new Date();
  day.setDate(day.getDate() + ((index % 21) - 7));
  return {
    __typename: 'Task' as const,
    id: `t${index}`,
    idCode: String(index + 1),
    name: `Task number ${index + 1}`,
    color: null,
    positionSection: Math.floor(index / STATES.length),
    positionDuedate: index,
    positionAsignee: index,
    userPosition: 0,
    updatedAt: new Date().toISOString(),
    deadline: index % 4 === 0 ? null : day.toISOString(),
    parentTask: null,
    sprint: null,
    tags: [],
    priority: index % 4,
    stateProject: { __typename: 'StateType' as const, id: state.id, icon: state.icon, value: state.value },
    files: [],
    users: [{ __typename: 'User' as const, id: USERS[index % USERS.length].id }],
    followers: [],
    project: { __typename: 'Project' as const, id: SPACE_ID },
    completedAt: new Date().toISOString(),
    recurrentFrequency: null,
    recurrentAmount: null,
    createdAt: null,
  };
}

export const TASKS = Array.from({ length: TASK_COUNT }, (_, index) => task(index));
