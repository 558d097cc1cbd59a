// The page's one inline script: a browser script (not a module) whose parts share one function.
import js from '@eslint/js';

export default [
  js.configs.recommended,
  {
    files: ['**/*.js'],
    languageOptions: {
      ecmaVersion: 'latest',
      sourceType: 'script',
      // The browser names the page uses; the bridge comes in as window.__VURO__.
      globals: {
        window: 'readonly',
        document: 'readonly',
        performance: 'readonly',
        requestAnimationFrame: 'readonly',
        setTimeout: 'readonly',
        clearTimeout: 'readonly',
        setInterval: 'readonly',
        URL: 'readonly',
        ResizeObserver: 'readonly',
        MutationObserver: 'readonly',
      },
    },
    rules: {
      'no-undef': 'error',
      // A caught error the handler does not need stays unnamed in spirit, not in syntax.
      'no-unused-vars': ['error', { caughtErrors: 'none' }],
    },
  },
];
