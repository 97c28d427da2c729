% check_rate_law(mechanism, steps, sets)
%
% Runs the function RateLaw(K, C) found on the path (what lorimel-cli --rate-law wrote for the
% mechanism file) for `sets` random vectors of rate constants and concentrations and compares
% its v with the net flux of the steps in the steady state that Octave computes from the file
% alone, as the null space of the rate matrix. `steps` holds one row [from to weight] per step.
% A rate field k1*A*B is the rate constant k1 (its name's first line gives its value) times
% the concentrations of A and B. Raises an error, and so makes octave-cli exit 1, when v differs.
function check_rate_law(mechanism, steps, sets)
  text = fileread(mechanism);
  lines = strsplit(strtrim(strrep(text, "\r", "")), "\n");
  from = zeros(1, numel(lines));
  to = zeros(1, numel(lines));
  constant = zeros(1, numel(lines));
  carried = cell(1, numel(lines));
  species = {};
  for i = 1:numel(lines)
    fields = strsplit(lines{i}, " ");
    from(i) = str2double(fields{1});
    to(i) = str2double(fields{2});
    factors = strsplit(fields{3}, "*");
    carried{i} = factors(2:end);
    for j = 2:numel(factors)
      if !any(strcmp(species, factors{j}))
        species{end + 1} = factors{j};
      endif
    endfor
  endfor
  n = max([from to]);
  % The line whose K gives each line's rate constant: the first line with its name.
  names = cell(1, numel(lines));
  for i = 1:numel(lines)
    fields = strsplit(lines{i}, " ");
    factors = strsplit(fields{3}, "*");
    names{i} = factors{1};
  endfor
  for i = 1:numel(lines)
    constant(i) = find(strcmp(names, names{i}), 1);
  endfor

  rand("seed", 3);
  for set = 1:sets
    K = 10 .^ (2 * rand(1, numel(lines)) - 1);
    C = 10 .^ (2 * rand(1, numel(species)) - 1);
    Q = zeros(n);
    for i = 1:numel(lines)
      if from(i) == to(i)
        continue;
      endif
      rate = K(constant(i));
      for j = 1:numel(carried{i})
        rate *= C(find(strcmp(species, carried{i}{j})));
      endfor
      Q(from(i), to(i)) += rate;
    endfor
    Q -= diag(sum(Q, 2));
    kernel = null(Q');
    if columns(kernel) != 1
      error("%s: the steady state is not unique", mechanism);
    endif
    p = kernel / sum(kernel);
    flux = 0;
    gross = 0;
    for s = 1:rows(steps)
      a = steps(s, 1);
      b = steps(s, 2);
      flux += steps(s, 3) * (Q(a, b) * p(a) - Q(b, a) * p(b));
      gross += steps(s, 3) * (Q(a, b) * p(a) + Q(b, a) * p(b));
    endfor
    [v, N, D] = RateLaw(K, C);
    if !(abs(v - flux) <= 1e-9 * gross) || abs(N / D - v) > 1e-12 * abs(v)
      error("%s: v = %.15g in RateLaw, %.15g in the steady state (set %d)", mechanism, v, flux,
            set);
    endif
  endfor
  printf("%s: RateLaw matches the steady state for %d sets\n", mechanism, sets);
endfunction
