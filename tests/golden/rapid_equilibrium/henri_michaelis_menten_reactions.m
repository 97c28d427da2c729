function [v N D] = RateLaw(K, C)
% Steady-state velocity of the formation of species P (the net rate of step 2 (ES -> E + P); a
%   step's net rate is its forward line's rate, less its reverse line's where it has one), per unit
%   of total enzyme: v = N/D.
% Rapid equilibrium: the fast link 1:2 stays at equilibrium, so that within each segment of forms
%   it joins (1, 2) a form's share is its equilibrium weight; the slow lines set the segments'
%   steady state. The weights: 1: K_S, 2: S.
% K(i) is the rate constant of line i of the mechanism file; a name on several lines takes the
%   value of its first line.
%   K(1) = 1    line 1: 1 2 1*S (step 1 forward)
%   K(2) = K_S    line 2: 2 1 K_S (step 1 reverse)
%   K(3) = kcat    line 3: 2 1 kcat (step 2, one way)
% The states are the forms the file names:
%   state 1 = E
%   state 2 = ES
% C(j) is the concentration of a species, in order of first appearance.
%   C(1) = S
% N and D are sums over concentration monomials, by degree and then by name (digits as numbers);
%   each coefficient is a polynomial in the rate constants, factored where it has at most 48 terms
%   and written expanded above.
% No Haldane relation: the numerator has terms of one sign only, so the reaction runs one way (a
%   step listed one way only) and has no equilibrium.
K_S = K(2);
kcat = K(3);
S = C(1);
N_S = kcat;
D_1 = K_S;
D_S = 1;
N = N_S*S;
D = D_1 + D_S*S;
v = N/D;
end
