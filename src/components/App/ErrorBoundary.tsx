import { Component, type ErrorInfo, type ReactNode } from 'react';
import { reportError } from '@/utils/startup/error-reporting';
import { FallbackComponent } from './FallbackComponent';

interface ErrorBoundaryProps {
  children: ReactNode;
}

interface ErrorBoundaryState {
  error: unknown;
  failed: boolean;
}

/** Catches render errors, hands them to error reporting and shows the fallback. */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  override state: ErrorBoundaryState = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): ErrorBoundaryState {
    return { error, failed: true };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error(error);
    reportError(error, { componentStack: info.componentStack });
  }

  private readonly reset = () => this.setState({ error: null, failed: false });

  override render() {
    if (this.state.failed) return <FallbackComponent error={this.state.error} resetError={this.reset} />;
    return this.props.children;
  }
}
