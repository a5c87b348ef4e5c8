/**
 * The data of a mutation the user started, or null when it failed. By then the transport
 * has shown the service's message and the provisional answer has been rolled back; all
 * that is left is to stop the caller's own steps (closing a dialog, moving the page) and to
 * keep the rejection from escaping unhandled.
 */
export async function settleMutation<T>(pending: Promise<{ data?: T | null }>, failure: string): Promise<T | null> {
  try {
    return (await pending).data ?? null;
  } catch (error) {
    console.warn(failure, error);
    return null;
  }
}
