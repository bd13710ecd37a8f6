#pragma once

// Built-in settings of the library. Each may be replaced at build time with a
// compile definition of the same name.

/** Base addresses of the production services and the registered client identifier,
    used when the host passes no configuration. */
#ifndef RY_DEFAULT_ASSISTANT_API_URL
#define RY_DEFAULT_ASSISTANT_API_URL "https://assistant.orvane.audio/v1"
#endif
#ifndef RY_DEFAULT_ACCOUNT_API_URL
#define RY_DEFAULT_ACCOUNT_API_URL "https://account.orvane.audio/v1"
#endif
#ifndef RY_DEFAULT_LOGIN_URL
#define RY_DEFAULT_LOGIN_URL "https://login.orvane.audio"
#endif
#ifndef RY_DEFAULT_CLIENT_ID
#define RY_DEFAULT_CLIENT_ID "4k7rq2m9x1v8c3n6b5z0w2h7fd"
#endif
#ifndef RY_DEFAULT_STAGE
#define RY_DEFAULT_STAGE "production"
#endif

/** Pages the assistant window opens in the browser: the user's account page ("My
    Account") and the service's web site (the sign-in view's link). Both must be https. */
#ifndef RY_ACCOUNT_PAGE_URL
#define RY_ACCOUNT_PAGE_URL "https://account.orvane.audio"
#endif
#ifndef RY_WEBSITE_URL
#define RY_WEBSITE_URL "https://orvane.audio"
#endif

/** Images of the page the browser shows after a sign-in. Inline by default, so that
    the page needs no further download. */
#ifndef RY_SIGNIN_LOGO_URL
#define RY_SIGNIN_LOGO_URL                                                                                                       \
    "data:image/"                                                                                                                \
    "svg+xml;base64,"                                                                                                            \
    "PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHZpZXdCb3g9IjAgMCAxMDAgMTAwIj48Y2lyY2xlIGN4PSI1MCIgY3k9IjUwIiByPSI0NC" \
    "IgZmlsbD0ibm9uZSIgc3Ryb2tlPSIjMThhMGFmIiBzdHJva2Utd2lkdGg9IjYiLz48dGV4dCB4PSI1MCIgeT0iNjIiIGZvbnQtZmFtaWx5PSJBcmlhbCwgSGVs" \
    "dmV0aWNhLCBzYW5zLXNlcmlmIiBmb250LXNpemU9IjM0IiB0ZXh0LWFuY2hvcj0ibWlkZGxlIiBmaWxsPSIjMThhMGFmIj5SLlkuPC90ZXh0Pjwvc3ZnPg=="
#endif
#ifndef RY_SIGNIN_ICON_URL
#define RY_SIGNIN_ICON_URL RY_SIGNIN_LOGO_URL
#endif
