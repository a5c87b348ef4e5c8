/** The dashboard's chunk, shared by its route and by start-up, which fetches it early. */
export const loadDashboardScreen = () => import('@/components/Dashboard/Dashboard');
