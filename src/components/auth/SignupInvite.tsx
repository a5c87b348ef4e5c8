import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { Link, useLocation, useNavigate, useParams } from 'react-router-dom';
import { useQuery } from '@apollo/client/react';
import { GET_PROJECT_BASIC } from '@/js/queries/accounts';
import { routeInvited, routeSpace } from '@/hooks/auth/auth-rules';
import { reportAffiliatePageview } from '@/hooks/auth/auth-events';
import { useAuthentification } from '@/hooks/auth/use-authentification';
import { useAutoJoin } from '@/hooks/auth/use-auto-join';
import { AuthLayout } from './AuthLayout';
import { LegalNotice } from './LegalNotice';
import { SignInFields, useSignInValues } from './SignInFields';
import { SocialButtons } from './SocialButtons';
import { useEnterKey } from './use-enter-key';

interface ProjectBasic {
  getProjectBasic: { id: string; name: string | null } | null;
}

export default function SignupInvite() {
  const { t } = useTranslation('global');
  const { search } = useLocation();
  const navigate = useNavigate();
  const params = useParams<{ project: string; invited?: string }>();
  const space = routeSpace(params.project);
  const invited = routeInvited(params.invited);
  const auth = useAuthentification();
  const values = useSignInValues();
  useAutoJoin(params.project);

  const { data, error } = useQuery<ProjectBasic>(GET_PROJECT_BASIC, { variables: { id: space ?? '' }, skip: !space });
  useEffect(() => {
    if (error) navigate(`/signup/user${search}`);
  }, [error, navigate, search]);
  useEffect(() => {
    reportAffiliatePageview();
  }, []);

  useEnterKey(() => {
    if (!auth.loading) void auth.signIn({ email: values.email, password: values.password });
  });

  const name = data?.getProjectBasic?.name || t('auth.invite.product');
  const register = `/signup/user/p/${params.project ?? 'overview'}${invited ? `/${invited}` : ''}${search}`;

  const aside = (
    <div className="auth-aside-content">
      <p>{t('auth.invite.invitedTo')}</p>
      <h2>{name}</h2>
      <p>{`${t('auth.invite.sentenceStart')} "${name}"${t('auth.invite.sentenceEnd')}`}</p>
    </div>
  );

  return (
    <AuthLayout screen="signup-invite" aside={aside}>
      <h1>
        {t('auth.invite.heading')}
        {name}
      </h1>
      <SignInFields {...auth} values={values} submitLabel={t('auth.invite.submit')} />
      <Link className="auth-button" data-variant="secondary" to={register}>
        {t('auth.invite.register')}
      </Link>
      <SocialButtons divider={t('auth.signin.divider')} onGoogle={auth.handleGoogleSignIn} onApple={auth.handleAppleSignIn} />
      <LegalNotice lead={t('auth.invite.notice')} />
    </AuthLayout>
  );
}
