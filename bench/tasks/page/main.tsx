import { createRoot } from 'react-dom/client';
import { ApolloClient, ApolloLink, Observable } from '@apollo/client';
import { ApolloProvider } from '@apollo/client/react';
import { MemoryRouter } from 'react-router-dom';
import { GET_PROJECTS, GET_STATES_PROJECT, GET_TAGS, GET_USER, GET_USERS } from '@/js/queries';
import { ThemeProvider } from '@/tessera';
import { createCache } from '@/utils/apollo/cache/create-cache';
import { initializeI18n } from '@/locales/i18n';
import { TasksScreen } from '@/components/Dashboard/Mainscreen/Tasks';
import { SPACE, SPACE_ID, STATES, TASKS, USERS } from './fixture';

// A service that answers at once from memory, so that the figures are the client's own.
const link = new ApolloLink(
  (operation) =>
    new Observable((observer) => {
      const variables = operation.variables as { stateProject?: string; first?: number; skip?: number };
      let data: Record<string, unknown>;
      if (operation.operationName === 'GetTasksNew') {
        const inColumn = TASKS.filter((task) => !variables.stateProject || task.stateProject.id === variables.stateProject);
        const skip = variables.skip ?? 0;
        data = { getTasksNew: inColumn.slice(skip, skip + (variables.first ?? inColumn.length)) };
      } else {
        data = {};
      }
      setTimeout(() => {
        observer.next({ data });
        observer.complete();
      }, 0);
    }),
);

const client = new ApolloClient({ cache: createCache(), link });
client.writeQuery({ query: GET_STATES_PROJECT, variables: { project: SPACE_ID }, data: { getStatesProject: STATES } });
client.writeQuery({ query: GET_USERS, data: { getUsers: USERS } });
client.writeQuery({ query: GET_PROJECTS, data: { getProjects: [SPACE] } });
client.writeQuery({ query: GET_TAGS, variables: { project: SPACE_ID }, data: { getTags: [] } });
client.writeQuery({ query: GET_USER, data: { getUser: null } });

// Completed tasks stay visible so that every column holds its full share.
localStorage.setItem(`filters_${SPACE_ID}_tasks`, JSON.stringify({ completed: 'all' }));

interface BenchResult {
  firstColumnsMs?: number;
  scrollColumn?: (stateId: string) => Promise<Record<string, number>>;
}
const bench: BenchResult = {};
(window as unknown as { __bench: BenchResult }).__bench = bench;

let longestTask = 0;
let longTasks = 0;
try {
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      longestTask = Math.max(longestTask, entry.duration);
      longTasks += 1;
    }
  }).observe({ type: 'longtask', buffered: true });
} catch {
  // Long-task timing is a Chromium feature; without it only frame gaps are measured.
}

const columnsShown = () => {
  const columns = document.querySelectorAll('[data-testid="task-column"]');
  return columns.length === STATES.length && [...columns].every((column) => column.querySelector('[data-testid="task-card"]'));
};
const observer = new MutationObserver(() => {
  if (!columnsShown()) return;
  observer.disconnect();
  requestAnimationFrame(() => {
    bench.firstColumnsMs = performance.now();
  });
});
observer.observe(document.body, { childList: true, subtree: true });

const frame = () => new Promise<number>((resolve) => requestAnimationFrame(resolve));

bench.scrollColumn = async (stateId: string) => {
  const column = document.querySelector(`[data-testid="task-column"][data-column-id="${stateId}"]`);
  const body = column?.querySelector<HTMLElement>('[data-testid="column-body"]');
  if (!body) throw new Error(`No column ${stateId}`);
  const expected = TASKS.filter((task) => task.stateProject.id === stateId).length;
  longestTask = 0;
  longTasks = 0;
  let longestFrameGap = 0;
  let previous = await frame();
  const start = performance.now();
  // The column draws only the cards on screen; its count says how many it has loaded.
  const loaded = () => Number(column?.querySelector('[data-testid="column-count"]')?.textContent ?? 0);
  let cards = loaded();
  let idleFrames = 0;
  while (cards < expected && idleFrames < 600) {
    body.scrollTop = body.scrollHeight;
    const now = await frame();
    longestFrameGap = Math.max(longestFrameGap, now - previous);
    previous = now;
    const count = loaded();
    idleFrames = count === cards ? idleFrames + 1 : 0;
    cards = count;
  }
  const drawn = body.querySelectorAll('[data-testid="task-card"]').length;
  return { cards, drawn, expected, totalMs: performance.now() - start, longestTask, longTasks, longestFrameGap };
};

initializeI18n('en');
createRoot(document.getElementById('root')!).render(
  <ApolloProvider client={client}>
    <ThemeProvider>
      <MemoryRouter>
        <TasksScreen spaceId={SPACE_ID} listId={null} />
      </MemoryRouter>
    </ThemeProvider>
  </ApolloProvider>,
);
